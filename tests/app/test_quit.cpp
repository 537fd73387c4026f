// Quitting: the quit question, the save question and what a save's outcome does.
#include <gtest/gtest.h>

#include "app/choose_and_read.h"
#include "app/model_file.h"
#include "app/quit.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "genre_answer.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "support/grab.h"
#include "test_model_file_support.h"
#include "ui/guide_line.h"

using platform::DialogSeam;

using testsupport::TestScratch;

namespace {

// Runs the quit commands without ending the test program: the end handler only counts in `ends`. A
// test queues the answers to the boxes in the order they will appear, calls a quit command, then
// reads the outcome from the boxes shown, `QuitCancelled` and `ends`.
class QuitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ProgramEnded = false;
    ends = 0;
    platform::ProgramEndHandler() = [this](int) { ++ends; };
    AppPath = TestScratch();
    TempFolder = AppPath + QStringLiteral("/temp/");
    for (const char *folder : {"temp", "original"})
      QDir(AppPath).mkpath(QLatin1String(folder));
    GuideEnabled = 1;
  }
  void TearDown() override {
    // The handler holds this fixture's address, so it must go before the fixture is destroyed.
    platform::ProgramEndHandler() = nullptr;
    ModelChanged = 0;
    GuideEnabled = 0;
    ResetModelStore();
  }
  // A one-box model that the save can write.
  void AddSolid() {
    mftest::AddSolid(1, QStringLiteral("hako"), mftest::SquarePrismRows());
    mftest::AddPart(0, 1, 160, 40);
  }
  // Answers the save the quit runs: the first genre, then the package's name in the library
  // folder, or Cancel in the save dialog.
  void ScriptSave(bool succeeds) {
    apptest::ScriptGenre(1);
    // One table runs several saves under the same name. A package left by an earlier row would
    // make the file check after a cancelled save find it.
    for (const char *made : {"/original/quit+1.lzh", "/original/quit+1.jpg"})
      QFile::remove(AppPath + QLatin1String(made));
    DialogSeam::ScriptText(succeeds ? AppPath + QStringLiteral("/original/quit.jpg") : QString());
  }
  // Counts save dialogs shown, whatever their answer, so a cancelled save counts as 1 too.
  static int SaveDialogs() {
    int n = 0;
    for (const auto &b : DialogSeam::Shown())
      n += b.kind == QLatin1String("save");
    return n;
  }
  // Keeps message boxes only, in the order shown: index 0 is the quit question and index 1, if
  // present, the save question.
  static std::vector<platform::ShownBox> Boxes() {
    std::vector<platform::ShownBox> boxes;
    for (const auto &b : DialogSeam::Shown())
      if (b.kind == QLatin1String("msgbox"))
        boxes.push_back(b);
    return boxes;
  }
  int ends = 0;
};

// Whether the save runs depends on the answer alone; `saved` matters only once it has run. So Yes
// with a failed save gives runSave true and ends false, and Cancel gives the same results as Yes.
TEST(QuitDecisionTest, Table) {
  const struct {
    QuitSave answer;
    bool saved;
    bool runSave, ends;
  } cases[] = {
      {QuitSave::NotAsked, false, false, true}, {QuitSave::No, false, false, true},
      {QuitSave::Yes, true, true, true},        {QuitSave::Yes, false, true, false},
      {QuitSave::Cancel, true, true, true},     {QuitSave::Cancel, false, true, false},
  };
  for (const auto &c : cases) {
    const QuitDecision d = DecideQuit(c.answer, c.saved);
    EXPECT_EQ(d.runSave, c.runSave) << static_cast<int>(c.answer) << c.saved;
    EXPECT_EQ(d.ends, c.ends) << static_cast<int>(c.answer) << c.saved;
  }
}

TEST_F(QuitTest, ChangedOrUnchangedModelTimesEveryAnswer) {
  const struct {
    bool solids;
    int changed;
    // Also serves as the flag for a second box, so no reply used here may have the value 0.
    int saveReply; // 0: no save question expected
    bool saveOk;
    int saves;
    bool ends;
  } cases[] = {
      {true, 0, 0, true, 0, true},  // unchanged: no save question
      {false, 1, 0, true, 0, true}, // empty solid list: no question either
      {true, 1, platform::kNo, true, 0, true},
      {true, 1, platform::kYes, true, 1, true},
      {true, 1, platform::kYes, false, 1, false},  // the save was cancelled or failed
      {true, 1, platform::kCancel, true, 1, true}, // Cancel still runs the save
      {true, 1, platform::kCancel, false, 1, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.solids << c.changed << c.saveReply << c.saveOk);
    DialogSeam::Reset();
    SolidList().Clear();
    if (c.solids)
      AddSolid();
    // Set after the solid is added, so the quit sees the row's value whatever building the model
    // did to it.
    ModelChanged = static_cast<int16_t>(c.changed);
    DisplayMode = 2;
    ends = 0;
    // Replies are queued in asking order: this one for the quit question, the next for the save
    // question.
    DialogSeam::ScriptReply(platform::kYes);
    if (c.saveReply)
      DialogSeam::ScriptReply(c.saveReply);
    // Scripted even in rows where no save is due; there the save dialog count must stay 0.
    ScriptSave(c.saveOk);

    QuitProgram();

    const auto shown = Boxes();
    // An assertion that stops the test, because the boxes are indexed below.
    ASSERT_EQ(shown.size(), c.saveReply ? 2u : 1u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("終了しますか？"));
    if (c.saveReply) {
      EXPECT_EQ(shown[1].prompt, QStringLiteral("モデルに変更があります。保存しますか？"));
      EXPECT_EQ(shown[1].style, platform::kQuestion | platform::kYesNoCancel);
      EXPECT_EQ(shown[1].title, QStringLiteral("紙凪"));
    }
    EXPECT_EQ(SaveDialogs(), c.saves);
    if (c.saves) {
      EXPECT_EQ(QFile::exists(AppPath + QStringLiteral("/original/quit+1.lzh")), c.saveOk);
    }
    EXPECT_EQ(ends, c.ends ? 1 : 0);
    // The opposite of ending: a row whose save fails leaves 1 here and no end counted.
    EXPECT_EQ(QuitCancelled, c.ends ? 0 : 1);
    EXPECT_EQ(SuppressRedraw, 0);
    if (c.ends) {
      EXPECT_EQ(GuideLabel(), QStringLiteral("　さようなら。"));
    }
  }
}

// The model is changed, yet one reply is enough, since No comes before the save question. The
// final count takes in boxes of every kind.
TEST_F(QuitTest, NoToTheQuitQuestionKeepsTheProgram) {
  AddSolid();
  ModelChanged = 1;
  DialogSeam::ScriptReply(platform::kNo);
  QuitProgram();
  EXPECT_EQ(QuitCancelled, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(SaveDialogs(), 0);
  EXPECT_EQ(DialogSeam::Shown().size(), 1u);
}

// No solid is added, so the quit question is the only one to answer. Yes leaves `cancel` at 0 and
// No sets it to 1.
TEST_F(QuitTest, MainWindowCloseBoxIsCancelledWhenTheProgramStays) {
  for (auto [reply, cancelled] : {std::pair{platform::kYes, 0}, std::pair{platform::kNo, 1}}) {
    DialogSeam::Reset();
    DialogSeam::ScriptReply(reply);
    int cancel = 0;
    MainWindowUnloading(cancel);
    EXPECT_EQ(cancel, cancelled);
  }
  // Cleared first, so the 255 can only come from the activation.
  NetViewCommand = 0;
  MainWindowActivated();
  EXPECT_EQ(NetViewCommand, 255);
}

} // namespace
