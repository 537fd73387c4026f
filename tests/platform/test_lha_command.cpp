// The archiver's command strings: the program's pack and extract commands, and the commands
// that are refused before anything is touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/files.h"
#include "platform/lha.h"
#include "platform/lha_format.h"
#include "platform/sjis.h"
#include "support/file_bytes.h"
#include "support/grab.h"

using namespace platform;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Lists names in archive order, so comparisons against it check order as well as content. A failed
// listing is recorded by the non-fatal EXPECT, and the names gathered so far are still returned.
QStringList Names(const QString &archive) {
  std::vector<LhaEntry> entries;
  EXPECT_TRUE(LhaList(archive, entries).ok());
  QStringList names;
  for (const auto &e : entries)
    names << e.name;
  return names;
}

// Hidden files and sub-folders are included, sorted by name, so a comparison catches anything
// unexpected left in the folder.
QStringList Files(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An installation-like folder: temp/ with a model, a list, a hidden file and a sub-folder.
class UnlhaTest : public testing::Test {
protected:
  void SetUp() override {
    // The running test's name is part of the folder name, which keeps the tests of this fixture
    // out of each other's files.
    dir_ = testsupport::ScratchDir(
        QStringLiteral("unlha_") +
        QLatin1String(testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir().mkpath(dir_ + QStringLiteral("/temp/sub"));
    QDir().mkpath(dir_ + QStringLiteral("/original"));
    WriteBytes(dir_ + QStringLiteral("/temp/a.tmo"), QByteArray(3000, 'm'));
    WriteBytes(dir_ + QStringLiteral("/temp/b.ttx"), "0,leaf.bmp,leaf\r\n");
    WriteBytes(dir_ + QStringLiteral("/temp/.hidden"), "h");
    // Must be saved before the ASSERT below: TearDown runs even when SetUp fails, and it restores
    // whatever saved_ holds.
    saved_ = WorkingFolder();
    ASSERT_TRUE(SetWorkingFolder(dir_));
  }
  void TearDown() override { SetWorkingFolder(saved_); }

  // Refills the whole buffer before each command, so text from an earlier Run cannot pass for the
  // result of this one.
  int Run(const QString &command) {
    output_.fill('\x7f', 6400);
    return Unlha(nullptr, command, output_.data(), output_.size());
  }
  // Reads up to the first zero byte, which drops the filler behind the terminator, and decodes the
  // rest from Shift_JIS.
  QString Output() const { return FromSjis(QByteArray(output_.constData())); }

  QString dir_, saved_;
  QByteArray output_;
};

} // namespace

TEST_F(UnlhaTest, PacksTheFolderAndExtractsTheCopyBack) {
  const QString archive = dir_ + QStringLiteral("/original/kame+3.lzh");
  ASSERT_EQ(
      Run(QStringLiteral("a -x1 \"%1\" \"%2\"").arg(archive, dir_ + QStringLiteral("/temp/"))), 0)
      << Output().toStdString();
  // Ordinary files only: neither the hidden file nor the sub-folder.
  EXPECT_EQ(Names(archive), (QStringList{QStringLiteral("a.tmo"), QStringLiteral("b.ttx")}));

  // The extraction as the program runs it: a copy named kaitou.lzh in temp, relative paths
  // against the installation folder as the working folder.
  QFile::remove(dir_ + QStringLiteral("/temp/a.tmo"));
  QFile::remove(dir_ + QStringLiteral("/temp/b.ttx"));
  // Copied in only after packing and after a.tmo and b.ttx were deleted, so those two can reappear
  // in temp only through the extraction.
  ASSERT_TRUE(CopyFile(archive, dir_ + QStringLiteral("/temp/kaitou.lzh")));
  ASSERT_EQ(Run(QStringLiteral("e -a1 -r2 -x1 -jp1 -c0 -m1 temp/kaitou.lzh temp/")), 0)
      << Output().toStdString();
  EXPECT_EQ(
      Files(dir_ + QStringLiteral("/temp")),
      (QStringList{QStringLiteral(".hidden"), QStringLiteral("a.tmo"), QStringLiteral("b.ttx"),
                   QStringLiteral("kaitou.lzh"), QStringLiteral("sub")}));

  // The listing names the entries.
  ASSERT_EQ(Run(QStringLiteral("l \"%1\"").arg(archive)), 0);
  EXPECT_TRUE(Output().contains(QStringLiteral("a.tmo")));
  EXPECT_TRUE(Output().contains(QStringLiteral("b.ttx")));
}

TEST_F(UnlhaTest, RefusesCommandsItDoesNotKnow) {
  lha::RawEntry e;
  e.name = "a.tmo";
  e.data = "x";
  // The archive is well formed, with a zero byte closing it after the one entry, so the refusals
  // below come from the command and not from the file.
  WriteBytes(dir_ + QStringLiteral("/temp/kaitou.lzh"), lha::EncodeEntry(e) + '\0');
  // A command of the wrong shape gives kLhaBadCommand: an unknown or quoted letter, an unknown
  // switch, or too few or too many paths. A path that cannot be used gives kLhaBadPath: a stray or
  // unclosed quote, a control character, or a file that is not there.
  const struct {
    QString command;
    int code;
  } cases[] = {
      {QStringLiteral(""), kLhaBadCommand},
      {QStringLiteral("d temp/kaitou.lzh"), kLhaBadCommand},
      {QStringLiteral("\"e\" temp/kaitou.lzh temp/"), kLhaBadCommand},
      {QStringLiteral("e -zz temp/kaitou.lzh temp/"), kLhaBadCommand},
      {QStringLiteral("e temp/kaitou.lzh temp/ original/"), kLhaBadCommand},
      {QStringLiteral("a -x1 \"original/x.lzh\""), kLhaBadCommand},
      {QStringLiteral("e \"temp/kaitou.lzh"), kLhaBadPath},
      {QStringLiteral("e \"temp/kai\"tou.lzh\" temp/"), kLhaBadPath},
      {QStringLiteral("e temp/kai\"tou.lzh temp/"), kLhaBadPath},
      {QStringLiteral("e temp/kaitou.lzh\ttemp/"), kLhaBadPath},
      {QStringLiteral("a -x1 \"original/x\n.lzh\" temp/"), kLhaBadPath},
      // After the first path nothing is a switch: "-m1" is a destination that is not there.
      {QStringLiteral("e temp/kaitou.lzh -m1"), kLhaBadPath},
      {QStringLiteral("e temp/missing.lzh temp/"), kLhaBadPath},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Run(c.command), c.code) << c.command.toStdString();
    EXPECT_FALSE(Output().isEmpty()) << c.command.toStdString();
  }
  EXPECT_EQ(
      Files(dir_ + QStringLiteral("/temp")),
      (QStringList{QStringLiteral(".hidden"), QStringLiteral("a.tmo"), QStringLiteral("b.ttx"),
                   QStringLiteral("kaitou.lzh"), QStringLiteral("sub")}));
  // The refused "a" commands name archives in original, so an empty folder shows that they left no
  // partial file behind.
  EXPECT_TRUE(Files(dir_ + QStringLiteral("/original")).isEmpty());
}

TEST_F(UnlhaTest, TypedPackingLeavesOutNamedFiles) {
  WriteBytes(dir_ + QStringLiteral("/temp/kaitou.lzh"), "old package");
  WriteBytes(dir_ + QStringLiteral("/temp/_tmp_frame_.bmp"), "frame");
  const QString archive = dir_ + QStringLiteral("/temp/new+1.lzh");
  // Both the folder and the first excluded name differ in case from what is on disk, so this
  // passes only if both are matched without regard to case.
  ASSERT_TRUE(LhaPackFolder(archive, dir_ + QStringLiteral("/TEMP"),
                            {QStringLiteral("KAITOU.LZH"), QStringLiteral("_tmp_frame_.bmp")})
                  .ok());
  EXPECT_EQ(Names(archive), (QStringList{QStringLiteral("a.tmo"), QStringLiteral("b.ttx")}));
  // Packed again into the same folder, the archive does not take itself in.
  ASSERT_TRUE(
      LhaPackFolder(archive, dir_ + QStringLiteral("/temp"), {QStringLiteral("kaitou.lzh")}).ok());
  // The frame picture is back because this call excludes only kaitou.lzh. Each name appears once,
  // so the second packing replaced the old archive instead of adding to it.
  EXPECT_EQ(Names(archive), (QStringList{QStringLiteral("_tmp_frame_.bmp"), QStringLiteral("a.tmo"),
                                         QStringLiteral("b.ttx")}));
}

TEST_F(UnlhaTest, QuotedWordsAreAlwaysPaths) {
  // Lies directly in the working folder, so that its relative path begins with a dash and looks
  // like a switch.
  WriteBytes(dir_ + QStringLiteral("/-x1.tmo"), "dash");
  ASSERT_EQ(Run(QStringLiteral("a \"original/q.lzh\" \"-x1.tmo\"")), 0) << Output().toStdString();
  EXPECT_EQ(Names(dir_ + QStringLiteral("/original/q.lzh")),
            QStringList{QStringLiteral("-x1.tmo")});
}

TEST_F(UnlhaTest, ExtractingBesideTheArchiveNeverReplacesIt) {
  lha::RawEntry e;
  // Differs from the archive's own name only in case, which is the same file on a disk that
  // ignores case.
  e.name = "KAITOU.LZH";
  e.data = "not the archive";
  const QByteArray archive = lha::EncodeEntry(e) + '\0';
  WriteBytes(dir_ + QStringLiteral("/temp/kaitou.lzh"), archive);
  EXPECT_EQ(Run(QStringLiteral("e temp/kaitou.lzh temp/")), kLhaUnsafeEntry);
  QFile f(dir_ + QStringLiteral("/temp/kaitou.lzh"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The code alone would not show whether the archive was overwritten before the refusal, so its
  // bytes are compared too.
  EXPECT_EQ(f.readAll(), archive);
}

TEST_F(UnlhaTest, OutputIsCutAtACharacterBoundary) {
  WriteBytes(dir_ + QStringLiteral("/temp/表表表表.bmp"), "x");
  ASSERT_EQ(Run(QStringLiteral("a original/n.lzh \"temp/表表表表.bmp\"")), 0);
  // Each 表 takes two bytes in Shift_JIS. Six bytes less the terminator leave five, so two
  // characters (four bytes) fit, and the fifth byte must not receive half of the third.
  char small[6];
  std::memset(small, 'z', sizeof small);
  // A listing cut short to fit the buffer still counts as success.
  ASSERT_EQ(Unlha(nullptr, QStringLiteral("l original/n.lzh"), small, sizeof small), 0);
  EXPECT_EQ(QByteArray(small), ToSjis(QStringLiteral("表表")));
}
