// Commands that arrive while a save or an open runs do nothing: each command of the table is
// given at every moment the job lets events run, and the job ends as an undisturbed one does,
// with its own dialogs answered.
#include <QFile>
#include <QImage>

#include "app/genre_dialog.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "support/job_commands.h"
#include "test_package_support.h"
#include "view/model_window.h"

namespace {

using platform::DialogSeam;

class CommandsDuringJobs : public pkgtest::PackageTest {
protected:
  void SetUp() override {
    pkgtest::PackageTest::SetUp();
    MakeModel();
    TheForm1().Show();
    ShowModelWindowDrawn();
  }
  void TearDown() override {
    UnloadModelWindow();
    pkgtest::PackageTest::TearDown();
  }
  // The kinds of the boxes and dialogs shown, and the captions of the windows shown modal.
  static std::string Kinds() {
    QStringList kinds;
    for (const platform::ShownBox &box : DialogSeam::Shown())
      kinds << box.kind;
    return kinds.join(QLatin1Char(' ')).toStdString();
  }
  static std::string Windows() {
    QStringList windows;
    for (const QString &w : DialogSeam::WindowsShown())
      windows << w;
    return windows.join(QLatin1Char(' ')).toStdString();
  }
  // Saves the model as `name` of genre 3 over the package of that name, answering the genre
  // dialog, the save dialog and the overwrite question.
  bool SaveOver(const QString &name) {
    AnswerGenre();
    DialogSeam::ScriptText(Inst(QStringLiteral("original/") + name + QStringLiteral(".jpg")));
    DialogSeam::ScriptReply(platform::kYes);
    return SaveModelPackage();
  }
};

TEST_F(CommandsDuringJobs, ASaveEndsAsAnUndisturbedOneDoes) {
  const QString thumbnail = Inst(QStringLiteral("original/kill+3.jpg"));
  const QString archive = Inst(QStringLiteral("original/kill+3.lzh"));
  ASSERT_TRUE(SaveOver(QStringLiteral("kill")));
  const QImage undisturbed(thumbnail);
  ASSERT_FALSE(undisturbed.isNull());
  const int modelWidth = TheModel().Width(), modelHeight = TheModel().Height();

  for (const jobtest::Command &command : jobtest::Commands()) {
    SCOPED_TRACE(command.name);
    DialogSeam::Reset();
    bool saved = false;
    int sent = 0, ends = 0;
    {
      jobtest::Sender sender(command.send);
      saved = SaveOver(QStringLiteral("kill"));
      sent = sender.Sent();
      ends = sender.Ends();
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(ends, 0) << "the program went on";
    // One genre dialog, the save dialog and the overwrite question: no second save, no open, no
    // print menu, no quit question.
    EXPECT_EQ(Windows(), "form:ジャンル");
    EXPECT_EQ(Kinds(), "save msgbox");
    EXPECT_TRUE(GuideShows(45));
    EXPECT_EQ(QImage(thumbnail), undisturbed) << "the thumbnail shows the model";
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(TheModel().Visible());
    EXPECT_EQ(TheModel().Width(), modelWidth);
    EXPECT_EQ(TheModel().Height(), modelHeight);
  }
}

// The save's own dialog keeps its keys and its close box while the commands of other windows do
// nothing: Escape and the close box of the genre dialog stop the save without a word.
TEST_F(CommandsDuringJobs, TheGenreDialogStillStopsTheSave) {
  for (const jobtest::Answer &c : jobtest::StoppingAnswers()) {
    SCOPED_TRACE(c.name);
    DialogSeam::Reset();
    DialogSeam::ScriptModal(c.answer);
    bool saved = true;
    {
      jobtest::Sender sender([] { TheForm1().model_save.PerformClick(); });
      saved = SaveModelPackage();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Windows(), "form:ジャンル");
    EXPECT_EQ(Kinds(), "") << "no save dialog";
    EXPECT_FALSE(platform::IsLoaded<Genre>());
  }
}

TEST_F(CommandsDuringJobs, AnOpenEndsAsAnUndisturbedOneDoes) {
  ASSERT_TRUE(SaveOver(QStringLiteral("robo")));
  const QString archive = Inst(QStringLiteral("original/robo+3.lzh"));
  for (const jobtest::Command &command : jobtest::Commands()) {
    SCOPED_TRACE(command.name);
    DialogSeam::Reset();
    ResetModelStore();
    ModelName.clear();
    int sent = 0, ends = 0;
    {
      jobtest::Sender sender(command.send);
      DialogSeam::ScriptText(archive);
      OpenModelCommand();
      sent = sender.Sent();
      ends = sender.Ends();
    }
    EXPECT_GT(sent, 0);
    EXPECT_EQ(ends, 0) << "the program went on";
    EXPECT_EQ(Kinds(), "open");
    EXPECT_EQ(Windows(), "");
    EXPECT_EQ(ModelName, QStringLiteral("robo"));
    EXPECT_EQ(SolidList().ListCount(), 1);
  }
}

} // namespace
