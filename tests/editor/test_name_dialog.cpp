// The name dialog with scripted answers: OK, Enter, closing it, names too long and names the
// model file could not hold, no free slot, an outline without a clean net, renaming.
#include <gtest/gtest.h>

#include <ostream>

#include "editor/solid_list.h"
#include "nets/joint_marks.h"
#include "test_canvas_fixture.h"
#include "ui/messages.h"

namespace {

const QString kNoName = QStringLiteral("名前を入力して下さい");

class NameDialogTest : public EditorTest {
protected:
  // Draws the triangle and closes it; the name dialog gets `answer`. `boxes`: the replies of
  // the message boxes that naming shows.
  void DrawAndClose(std::function<void(MOJIIN &)> answer, int boxes = 0) {
    NewShape();
    ClickAll(kTriangle);
    platform::DialogSeam::ScriptReply(platform::kYes);
    for (int i = 0; i < boxes; ++i)
      platform::DialogSeam::ScriptReply(platform::kOk);
    platform::DialogSeam::ScriptModal([answer](platform::Form &) { answer(TheMOJIIN()); });
    // The button goes up while the modal dialog has the input, so the canvas sees no release.
    Down(114, 50);
  }
  static void Type(MOJIIN &d, const QString &text, bool enter) {
    d.Text1.SetText(text);
    if (enter) {
      int key = 13;
      d.Text1_KeyPress(key);
    } else {
      d.Command1.PerformClick();
    }
  }
  void Name(const QString &text, bool enter, int boxes = 0) {
    DrawAndClose([text, enter](MOJIIN &d) { Type(d, text, enter); }, boxes);
  }
};

TEST_F(NameDialogTest, ProposesTheNextObjName) {
  QString proposed;
  DrawAndClose([&proposed](MOJIIN &d) {
    proposed = d.Text1.Text();
    Type(d, d.Text1.Text(), true);
  });
  EXPECT_EQ(proposed, QStringLiteral("Obj1"));
  DrawAndClose([&proposed](MOJIIN &d) {
    proposed = d.Text1.Text();
    EXPECT_EQ(d.Command1.Caption(), QStringLiteral("ＯＫ"));
    EXPECT_EQ(d.Label1.Caption(), QStringLiteral("名前をつけてください"));
    // The button and the text box lie whole inside the dialog at the size it opens with.
    for (const platform::Control *c : {static_cast<platform::Control *>(&d.Command1),
                                       static_cast<platform::Control *>(&d.Text1)}) {
      EXPECT_LE(c->Left() + c->Width(), d.ScaleWidth());
      EXPECT_LE(c->Top() + c->Height(), d.ScaleHeight());
    }
    Type(d, d.Text1.Text(), true);
  });
  EXPECT_EQ(proposed, QStringLiteral("Obj2"));
}

// Enter places new parts stepping down by part number; the button always at (160, 160).
TEST_F(NameDialogTest, EnterAndButtonPlaceTheNewPart) {
  Name(QStringLiteral("A"), true);
  Name(QStringLiteral("B"), false);
  Name(QStringLiteral("C"), true);
  Name(QStringLiteral("D"), true);
  const int expectedY[] = {160, 160, 136, 124};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(PartsTable(p, kPartSolid), p + 1) << p;
    EXPECT_EQ(PartsTable(p, kPartX), 160) << p;
    EXPECT_EQ(PartsTable(p, kPartY), expectedY[p]) << p;
    EXPECT_EQ(PartsTable(p, kPartZ), 0) << p;
  }
  EXPECT_EQ(SelectedPart, 4);
  EXPECT_EQ(ModelChanged, 1);
}

TEST_F(NameDialogTest, ClosingTheDialogLeavesThePrismWaiting) {
  DrawAndClose([](MOJIIN &d) { d.Unload(platform::kCloseBox); });
  EXPECT_EQ(EditState, 3);
  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(SlotListIndex[1], 0);
  EXPECT_EQ(JobRunning, 0);
}

TEST_F(NameDialogTest, LongNameIsCutToTenCharacters) {
  Name(QStringLiteral("あいうえおかきくけこさし"), true);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("あいうえおかきくけこ"));
}

struct NameCase {
  const char *name;
  QString text;
  bool accepted;
  QString stored;
};

class NameRules : public NameDialogTest, public ::testing::WithParamInterface<NameCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

// A refused name shows the box and keeps the dialog open with the text as typed; a good name
// typed after it is registered.
TEST_P(NameRules, NewSolid) {
  const NameCase &c = GetParam();
  QString left;
  DrawAndClose(
      [&](MOJIIN &d) {
        Type(d, c.text, true);
        if (c.accepted)
          return;
        left = d.Text1.Text();
        EXPECT_TRUE(d.Visible());
        Type(d, QStringLiteral("Good"), true);
      },
      c.accepted ? 0 : 1);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(BoxesWith(kNoName), c.accepted ? 0 : 1);
  EXPECT_EQ(SolidList().List(0), c.accepted ? c.stored : QStringLiteral("Good"));
  if (!c.accepted) {
    EXPECT_EQ(left, c.text);
  }
}

// In rename mode a refused name abandons the rename with guide 12.
TEST_P(NameRules, Rename) {
  const NameCase &c = GetParam();
  Name(QStringLiteral("Old"), true);
  platform::DialogSeam::ScriptModal([&](platform::Form &) { Type(TheMOJIIN(), c.text, true); });
  form->obj_rename.PerformClick();
  EXPECT_EQ(NameDialogMode, 0);
  EXPECT_EQ(BoxesWith(kNoName), 0);
  EXPECT_EQ(SolidList().List(0), c.accepted ? c.stored : QStringLiteral("Old"));
}

INSTANTIATE_TEST_SUITE_P(
    NameDialog, NameRules,
    ::testing::Values(
        NameCase{"Plain", QStringLiteral("Cube"), true, QStringLiteral("Cube")},
        NameCase{"Japanese", QStringLiteral("立方体"), true, QStringLiteral("立方体")},
        NameCase{"FullWidthBlankFirst", QStringLiteral("　箱"), true, QStringLiteral("　箱")},
        NameCase{"SameAsAnother", QStringLiteral("Old"), true, QStringLiteral("Old")},
        NameCase{"Empty", QString(), false, QString()},
        NameCase{"BlankFirst", QStringLiteral(" box"), false, QString()},
        NameCase{"BlankInside", QStringLiteral("my box"), false, QString()},
        NameCase{"ControlCharacter", QStringLiteral("ab\tc"), false, QString()},
        NameCase{"NotInCodePage932", QStringLiteral("caf\u00e9"), false, QString()},
        NameCase{"OutsideTheBasicPlane", QString::fromUtf8("\xF0\x9F\x98\x80"), false, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NameDialogTest, NoFreeSlotDropsThePrism) {
  for (int s = 1; s <= 127; ++s)
    SlotListIndex[s] = 1;
  Name(QStringLiteral("Extra"), true, 2); // message 2, then nothing selected to place
  EXPECT_EQ(BoxesWith(QStringLiteral("これ以上は登録できません")), 1);
  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(PartsTable(0, kPartSolid), 0);
}

// A five-pointed star cannot be unfolded from any side face: its caps, laid on a side face, reach
// across the strip of side faces. The solid stays registered at depth 30 and message 302 says so.
TEST_F(NameDialogTest, SolidWithoutACleanNetStaysRegistered) {
  const std::vector<CanvasPt> star = {{114, 18},  {130, 82}, {210, 82}, {146, 130}, {178, 194},
                                      {114, 146}, {50, 194}, {82, 130}, {18, 82},   {98, 82}};
  NewShape();
  ClickAll(star);
  platform::DialogSeam::ScriptReply(platform::kYes);
  platform::DialogSeam::ScriptReply(platform::kOk); // message 302
  platform::DialogSeam::ScriptModal(
      [](platform::Form &) { Type(TheMOJIIN(), QStringLiteral("Star"), true); });
  Down(114, 18);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SlotListIndex[1], 1);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex + 2), -30);
  EXPECT_EQ(BoxesWith(LookUpMessage(302).boxText), 1);
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_EQ(BusyPointer, 0);
}

TEST_F(NameDialogTest, RenameButtonAbandonsTheRename) {
  Name(QStringLiteral("Old"), true);
  platform::DialogSeam::ScriptModal([](platform::Form &) {
    MOJIIN &d = TheMOJIIN();
    EXPECT_EQ(d.Command1.Caption(), QStringLiteral("中止"));
    EXPECT_EQ(d.Text1.Text(), QStringLiteral("Old"));
    d.Text1.SetText(QStringLiteral("New"));
    d.Command1.PerformClick();
  });
  form->obj_rename.PerformClick();
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Old"));
  EXPECT_EQ(NameDialogMode, 0);
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));
}

TEST_F(NameDialogTest, ClosingTheRenameDialogAbandonsTheRename) {
  Name(QStringLiteral("Old"), true);
  platform::DialogSeam::ScriptModal([](platform::Form &) {
    TheMOJIIN().Text1.SetText(QStringLiteral("New"));
    TheMOJIIN().Unload(platform::kCloseBox);
  });
  form->obj_rename.PerformClick();
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Old"));
  EXPECT_EQ(NameDialogMode, 0);
  EXPECT_EQ(ModalShown, 0);
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));
}

// Enter in rename mode also puts a solid that has no part yet into the model.
TEST_F(NameDialogTest, RenameWithEnterPlacesASolidThatHasNoPart) {
  Name(QStringLiteral("Old"), true);
  for (int r = 0; r < kPartStoredRows; ++r)
    PartsTable(0, r) = 0;
  platform::DialogSeam::ScriptModal(
      [](platform::Form &) { Type(TheMOJIIN(), QStringLiteral("New"), true); });
  form->obj_rename.PerformClick();
  EXPECT_EQ(SolidList().List(0), QStringLiteral("New"));
  EXPECT_EQ(SolidList().ItemData(0), 1);
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_EQ(PartsTable(0, kPartY), 160);
}

// A stepped-down part stays inside the part table's range and keeps the solid's corners inside
// the model frame.
TEST_F(NameDialogTest, SteppedPlacementStaysInsideTheFrame) {
  Name(QStringLiteral("Tri"), true); // model y from -42 to 70
  struct {
    int part, y;
  } cases[] = {{0, 160}, {3, 124}, {60, -560}, {73, -716}, {74, -718}, {198, -718}};
  for (const auto &c : cases)
    EXPECT_EQ(SteppedPartY(1, c.part), c.y) << c.part;
  EXPECT_EQ(SteppedPartY(0, 198), -790); // no registered solid: only the table's range
}

} // namespace

namespace {

// A triangle prism unfolds cleanly from its first side face, so naming it shows no warning.
TEST_F(NameDialogTest, TrialNetOnTheUnfolder) {
  // Joint outlines left from an earlier net take no part: each trial piece's is emptied.
  for (int k = 0; k < 5; ++k)
    JointOutlines(k, 0) = 40;
  Name(QStringLiteral("Tri"), true);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(JointOutlines(k, 0), 9999) << k;
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(BoxesWith(LookUpMessage(302).boxText), 0);
  EXPECT_EQ(BusyPointer, 0);
}

} // namespace
