// Commands that arrive while a save or an open runs do nothing: each command of the table is
// given at every moment the job lets events run, and the job ends as an undisturbed one does,
// with its own dialogs answered. The user's input to the windows (keys, clicks, a drag, a check
// box, a drop) does nothing either, and Escape still stops the thumbnail's drawing.
#include <QFile>
#include <QImage>
#include <tuple>

#include "app/genre_dialog.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "core/model_file_image.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "support/job_commands.h"
#include "test_package_support.h"
#include "view/model_view_input.h"
#include "view/model_window.h"
#include "view/view_state.h"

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
  // Every face of the prism carries a pattern with a real picture, so the thumbnail's drawing
  // lets events run after each face it paints.
  void PatternEveryFace() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    ASSERT_TRUE(picture.save(Inst(QStringLiteral("moyou/moyou1.bmp")), "BMP"));
    PatternList[0] = QStringLiteral("0,moyou1.bmp,0");
    for (int face = 0; face < SolidTable(1, kRowFaceCount); ++face)
      SolidTable(1, FindFaceRecord(1, face) + FaceAttrOffset(4, 3)) = 1;
  }
  QByteArray Thumbnail(const QString &name) const {
    return ReadFile(QStringLiteral("inst/original/") + name + QStringLiteral("+3.jpg"));
  }
  // The patterned prism, seen from the side, nothing selected, the zoom box clear.
  void StartAgain() {
    ResetModelStore();
    MakeModel();
    PatternEveryFace();
    ResetViewState();
    ViewAzimuth = 30; // a drop that opened a package would turn the view back to the front
    ViewElevation = 0;
    PickCode = -1;
    SelectedPart = 0;
    PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
    DisplayMode = 1;
    TheModel().Check1.SetValue(0);
  }
  // What input could change: the model's bytes, the view's angles, zoom and display mode, the
  // selection.
  static auto ModelViewAndSelection() {
    QByteArray model;
    BuildModelImage(false, model);
    return std::tuple(model, ViewAzimuth, ViewElevation, ZoomDivisor, TheModel().Check1.Value(),
                      DisplayMode, PickCode, SelectedPart, PreviewAngles(),
                      SolidList().ListCount());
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

TEST_F(CommandsDuringJobs, InputDuringASaveChangesNeitherTheModelNorTheThumbnail) {
  ASSERT_TRUE(SaveOver(QStringLiteral("drop")));
  for (const jobtest::Command &input :
       jobtest::Inputs(Inst(QStringLiteral("original/drop+3.lzh")))) {
    SCOPED_TRACE(input.name);
    StartAgain();
    ASSERT_TRUE(SaveOver(QStringLiteral("kill")));
    const QByteArray undisturbed = Thumbnail(QStringLiteral("kill"));
    ASSERT_FALSE(QImage::fromData(undisturbed).isNull());
    const auto before = ModelViewAndSelection();
    DialogSeam::Reset();
    bool saved = false;
    int sent = 0;
    {
      jobtest::Sender sender(input.send);
      saved = SaveOver(QStringLiteral("kill"));
      sent = sender.Sent();
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(Windows(), "form:ジャンル");
    EXPECT_EQ(Kinds(), "save msgbox");
    const QByteArray thumbnail = Thumbnail(QStringLiteral("kill"));
    EXPECT_TRUE(thumbnail == undisturbed)
        << thumbnail.size() << " bytes where the undisturbed save made " << undisturbed.size();
    EXPECT_TRUE(ModelViewAndSelection() == before) << "the model, the view or the selection moved";
  }
}

// Escape during the thumbnail's drawing stops it at the first patterned face, as it stops any
// drawing of the view with patterns: the thumbnail shows what was drawn until then.
TEST_F(CommandsDuringJobs, EscapeDuringTheThumbnailsDrawingStopsItWhereItIs) {
  StartAgain();
  ASSERT_TRUE(SaveOver(QStringLiteral("kill")));
  const QByteArray undisturbed = Thumbnail(QStringLiteral("kill"));
  platform::ScriptEscapePolls(std::vector<bool>(50, true));
  ASSERT_TRUE(SaveOver(QStringLiteral("kill")));
  platform::ClearEscapeLatch();
  const QByteArray stopped = Thumbnail(QStringLiteral("kill"));
  ASSERT_NE(stopped, undisturbed) << "the stopped drawing lacks the model";
  const auto before = ModelViewAndSelection();

  for (platform::Control *on : {static_cast<platform::Control *>(&TheModel().medit),
                                static_cast<platform::Control *>(&TheForm1().Picture4)}) {
    DialogSeam::Reset();
    {
      jobtest::Sender sender([on] { jobtest::KeyOn(*on, Qt::Key_Escape); });
      ASSERT_TRUE(SaveOver(QStringLiteral("kill")));
    }
    platform::ClearEscapeLatch();
    EXPECT_EQ(Thumbnail(QStringLiteral("kill")), stopped);
    EXPECT_TRUE(ModelViewAndSelection() == before);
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

TEST_F(CommandsDuringJobs, InputDuringAnOpenChangesNothingOfTheOpenedModel) {
  ASSERT_TRUE(SaveOver(QStringLiteral("drop")));
  ASSERT_TRUE(SaveOver(QStringLiteral("robo")));
  const QString archive = Inst(QStringLiteral("original/robo+3.lzh"));
  const auto open = [&] {
    StartAgain();
    ModelName.clear();
    DialogSeam::ScriptText(archive);
    OpenModelCommand();
  };
  for (const jobtest::Command &input :
       jobtest::Inputs(Inst(QStringLiteral("original/drop+3.lzh")))) {
    SCOPED_TRACE(input.name);
    open();
    const auto undisturbed = ModelViewAndSelection();
    DialogSeam::Reset();
    int sent = 0;
    {
      jobtest::Sender sender(input.send);
      open();
      sent = sender.Sent();
    }
    EXPECT_GT(sent, 0);
    EXPECT_EQ(Kinds(), "open");
    EXPECT_EQ(ModelName, QStringLiteral("robo"));
    EXPECT_TRUE(ModelViewAndSelection() == undisturbed);
  }
}

} // namespace
