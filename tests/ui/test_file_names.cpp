// CheckFileExists, GetBaseName and ConfirmOverwrite.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/dialogs.h"
#include "support/grab.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"

using platform::DialogSeam;

using testsupport::TestScratch;

namespace {

void Touch(const QString &path, QFile::Permissions perms = {}) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write("x");
  f.close();
  if (perms)
    f.setPermissions(perms);
}

class CheckFileExistsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = TestScratch();
    Touch(dir + QStringLiteral("/model.tmo"));
    Touch(dir + QStringLiteral("/readonly.tob"), QFile::ReadOwner);
    Touch(dir + QStringLiteral("/ leading blank.ttx"));
    Touch(dir + QStringLiteral("/.hidden.tmo"));
    QDir(dir).mkdir(QStringLiteral("folder.tmo"));
    QDir(dir).mkpath(QStringLiteral("only_hidden"));
    Touch(dir + QStringLiteral("/only_hidden/.x.tmo"));
    QFile::link(dir + QStringLiteral("/model.tmo"), dir + QStringLiteral("/link.toa"));
    QDir(dir).mkpath(QStringLiteral("my\\models"));
    Touch(dir + QStringLiteral("/my\\models/my\\model.tmo"));
  }
  QString dir;
};

TEST_F(CheckFileExistsTest, Results) {
  const struct {
    const char *path; // relative to the scratch folder, or absolute when it starts with "/"
    int result;
  } cases[] = {
      {"model.tmo", 0},
      {"MODEL.TMO", 0},    // names compare without case
      {"readonly.tob", 0}, // read-only files are found
      {" leading blank.ttx", 0},
      {"*.tmo", 0}, // a wildcard pattern finds any matching file
      {"*.TOB", 0},
      {"m?del.*", 0},
      {"*.*", 0},
      {"*.lzh", -1},
      {"nothing.tmo", -1},
      {".hidden.tmo", -1}, // hidden files count as missing
      {"folder.tmo", -1},  // so do folders
      {"only_hidden/*.tmo", -1},
      {"link.toa", 0}, // a link to a file names that file
      {"no_such_folder/model.tmo", -1},
      // A backslash in a name is one of its letters.
      {"my\\models/my\\model.tmo", 0},
      {"my\\models/MY\\MODEL.TMO", 0},
      {"my\\models/my\\*.tmo", 0},
      {"my\\models\\my\\model.tmo", -1},
      {"my/models/my/model.tmo", -1},
  };
  for (const auto &c : cases) {
    const QString path = dir + QLatin1Char('/') + QString::fromUtf8(c.path);
    EXPECT_EQ(CheckFileExists(path), c.result) << c.path;
  }
  // The path with its "/" written as "\" names another file, which is not there.
  QString back = dir + QStringLiteral("/model.tmo");
  back.replace(QLatin1Char('/'), QLatin1Char('\\'));
  EXPECT_EQ(CheckFileExists(back), -1);
}

TEST_F(CheckFileExistsTest, EmptyAndInvalidPaths) {
  EXPECT_EQ(CheckFileExists(QString()), -2);
  EXPECT_EQ(CheckFileExists(dir + QStringLiteral("/mo") + QChar(0) + QStringLiteral("del.tmo")),
            -99);
}

TEST(GetBaseNameTest, Names) {
  const struct {
    const char *path;
    const char *base;
  } cases[] = {
      {"C:\\models\\model.tmo", "model"},
      {"/home/u/models/model.tmo", "model"},
      {"/home/u/my.models/model", ""}, // no extension after the last separator
      {"C:\\my.models\\model", ""},
      {"/home/u/my\\model.tmo", "my\\model"}, // a backslash of this system's path is a letter
      {"/home/u/back\\slash.models/model", ""},
      {"/home/u/archive.tar.lzh", "archive.tar"},
      {"model.tmo", "model"},
      {"archive.tar.lzh", "archive"},
      {"model", "model"},
      {".tmo", ""},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(GetBaseName(QString::fromUtf8(c.path)), QString::fromUtf8(c.base)) << c.path;
    EXPECT_EQ(LastBaseName, QString::fromUtf8(c.base));
  }
}

TEST(ConfirmOverwriteTest, AnswersAndGuideLine) {
  const QString lines = QStringLiteral("　　　★メッセージ★\n\r　同じ名前のファイルがもうあります！"
                                       "すでにあるファイルがいらないなら[はい]を選んでください");
  for (auto [reply, result] : {std::pair{platform::kYes, 0}, std::pair{platform::kNo, -1}}) {
    DialogSeam::Reset();
    SetGuideLabel(QString());
    DialogSeam::ScriptReply(reply);
    EXPECT_EQ(ConfirmOverwrite(), result);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    const auto &box = DialogSeam::Shown()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("上書きしてよろしいですか？"));
    EXPECT_EQ(box.style, platform::kQuestion | platform::kYesNo);
    EXPECT_EQ(box.title, QStringLiteral("紙凪"));
    EXPECT_EQ(GuideLabel(), lines);
  }
}

} // namespace
