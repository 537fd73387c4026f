// Selecting, copying and deleting solids in the solid list, and what that does to the slots,
// the parts and the list.
#include <gtest/gtest.h>

#include <ostream>

#include "app/undo.h"
#include "editor/size_dialog.h"
#include "editor/solid_list.h"
#include "test_canvas_fixture.h"

namespace {

// Drives the solid list through the form's own menu items and checks the result in the shared
// global tables. Solids are drawn and named by simulated clicks, then copied, deleted or selected.
// Afterwards the tests compare the list entries, the slot data, the parts and the open size
// dialog's values. List positions and part rows count from 0, while slots count from 1, so the
// first solid is list entry 0, slot 1 and part row 0.
class SolidListTest : public EditorTest {
protected:
  // Names restart at S1 on each call. The Yes reply and the name are arranged before the last
  // click, because that click needs both answers ready. The last solid added is left selected.
  void AddSolids(int n) {
    for (int i = 0; i < n; ++i) {
      NewShape();
      ClickAll(kTriangle);
      platform::DialogSeam::ScriptReply(platform::kYes);
      AnswerNameDialog(QStringLiteral("S") + QString::number(i + 1));
      ClickAt(114, 50);
    }
  }
};

TEST_F(SolidListTest, CopyAddsTheSameSolidUnderTheSameNameAsANewPart) {
  AddSolids(1);
  // A non-zero twist makes the row comparison below prove that later edits are copied too, not
  // just the drawn shape.
  SolidTable(1, kRowTwistX) = 12;
  form->obj_copy.PerformClick();
  ASSERT_EQ(SolidList().ListCount(), 2);
  EXPECT_EQ(SolidList().List(1), QStringLiteral("S1"));
  EXPECT_EQ(SolidList().ItemData(1), 2);
  EXPECT_EQ(SolidList().ListIndex(), 1);
  // The stored index is the list position plus one, so position 1 gives 2 and 0 is left to mean a
  // free slot.
  EXPECT_EQ(SlotListIndex[2], 2);
  for (int r = 0; r <= kLastSolidRow; ++r)
    ASSERT_EQ(SolidTable(2, r), SolidTable(1, r)) << r;
  EXPECT_EQ(PartsTable(1, kPartSolid), 2);
  EXPECT_EQ(PartsTable(1, kPartY), 160 - 12);
  // SelectedPart counts from 1: the copy sits in part row 1 and is selected as 2.
  EXPECT_EQ(SelectedPart, 2);
  EXPECT_TRUE(GuideShows(QStringLiteral("立体をモデル画面へ登録しました。")));
}

TEST_F(SolidListTest, CommandsWithoutASelection) {
  struct {
    platform::Menu *item;
    QString box;
  } cases[] = {{&form->obj_copy, QStringLiteral("立体を選んでから実行してください")},
               {&form->obj_rename, QStringLiteral("立体を選んでから実行してください")},
               {&form->obj_kill, QStringLiteral("消す立体がありません。")}};
  for (const auto &c : cases) {
    // Clears the boxes of the previous case, so that the count of 1 below belongs to this command
    // alone.
    platform::DialogSeam::Reset();
    platform::DialogSeam::ScriptReply(platform::kOk);
    c.item->PerformClick();
    EXPECT_EQ(platform::DialogSeam::Shown().size(), 1u) << c.item->Caption().toStdString();
  }
}

// An entry whose slot is not a registered solid is never written through.
TEST_F(SolidListTest, EntryOfAnUnregisteredSlotChangesNothing) {
  for (int data : {0, -1, 5, 300}) {
    // Also empties the list, so the ghost entry is at position 0 on every pass.
    ResetModelStore();
    SolidList().AddItem(QStringLiteral("ghost"));
    SolidList().SetItemData(0, data);
    SolidList().SetListIndex(0);
    form->obj_copy.PerformClick();
    form->obj_kill.PerformClick();
    EXPECT_EQ(SolidList().ListCount(), 1) << data;
    for (int s = 1; s < kSolidSlots; ++s)
      ASSERT_EQ(SlotListIndex[s], 0) << data;
    EXPECT_EQ(PartsTable(0, kPartSolid), 0) << data;
  }
}

// Both indexes are list positions before and after the deletion; a selectedAfter of -1 means
// nothing is selected.
struct DeleteCase {
  const char *name;
  int solids;
  int deleteIndex;
  int selectedAfter;
  QStringList namesAfter;
};

class DeleteSelection : public SolidListTest, public ::testing::WithParamInterface<DeleteCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

// The selection stays at the same position if an entry moves up into it, otherwise it goes to the
// new last entry: deleting 0 of three leaves 0 (now S2), deleting 2 leaves 1.
TEST_P(DeleteSelection, DeletingMovesTheSelection) {
  const DeleteCase &c = GetParam();
  AddSolids(c.solids);
  // Read before the deletion, since the entry that holds the slot number is gone afterwards.
  const int slot = SolidList().ItemData(c.deleteIndex);
  SolidList().SetListIndex(c.deleteIndex);
  // Drops any snapshot left from adding the solids, so only one taken by the deletion can satisfy
  // the check.
  UndoBuffer[0] = 0;
  platform::DialogSeam::ScriptReply(platform::kYes);
  form->obj_kill.PerformClick();
  EXPECT_TRUE(HasUndoSnapshot()); // taken before the solid went
  EXPECT_EQ(SlotListIndex[slot], 0);
  for (int r = 0; r <= kLastSolidRow; ++r)
    ASSERT_EQ(SolidTable(slot, r), 0) << r;
  for (int p = 0; p < kModelParts; ++p)
    EXPECT_NE(PartsTable(p, kPartSolid), slot);
  EXPECT_EQ(SolidList().ListIndex(), c.selectedAfter);
  QStringList names;
  for (int i = 0; i < SolidList().ListCount(); ++i)
    names << SolidList().List(i);
  EXPECT_EQ(names, c.namesAfter);
}

INSTANTIATE_TEST_SUITE_P(SolidList, DeleteSelection,
                         ::testing::Values(DeleteCase{"LastOfThree", 3, 2, 1, {"S1", "S2"}},
                                           DeleteCase{"FirstOfThree", 3, 0, 0, {"S2", "S3"}},
                                           DeleteCase{"OnlyOne", 1, 0, -1, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SolidListTest, DeletingFreesThePartsJoinedToTheSolid) {
  AddSolids(3);
  // Parts 1 and 2 are joined to solid 1 (part 0).
  const int saved[2][3] = {{-300, 289, 40}, {290, -289, -5}};
  for (int k = 0; k < 2; ++k) {
    const int p = k + 1;
    PartsTable(p, kPartParent) = 1;
    // 7 is just a non-zero filler that shows whether the joint rows are cleared.
    for (int r = kPartParentFace; r <= kPartJointAngle; ++r)
      PartsTable(p, r) = 7;
    for (int a = 0; a < 3; ++a)
      PartsTable(p, kPartSavedX + a) = static_cast<int16_t>(saved[k][a]);
  }
  SolidList().SetListIndex(0);
  platform::DialogSeam::ScriptReply(platform::kYes);
  form->obj_kill.PerformClick();
  // The saved position becomes the current one, axis by axis: -300 and 290 come back as 0, while
  // 289 and -289 are kept.
  const int expected[2][3] = {{0, 289, 40}, {0, -289, -5}};
  for (int k = 0; k < 2; ++k) {
    const int p = k + 1;
    // The freed parts keep their own solids; slots are not renumbered when solid 1 goes.
    EXPECT_EQ(PartsTable(p, kPartSolid), p + 1);
    for (int a = 0; a < 3; ++a)
      EXPECT_EQ(PartsTable(p, kPartX + a), expected[k][a]) << p << a;
    for (int r = kPartParent; r <= kPartJointAngle; ++r)
      EXPECT_EQ(PartsTable(p, r), 0) << r;
  }
  EXPECT_EQ(PartsTable(0, kPartSolid), 0);
}

TEST_F(SolidListTest, DeleteAnsweredNoKeepsEverything) {
  AddSolids(1);
  platform::DialogSeam::ScriptReply(platform::kNo);
  // No selection is made here, because adding the solid has already selected it.
  form->obj_kill.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("立体を消していいですか？")), 1);
  EXPECT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SlotListIndex[1], 1);
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));
}

TEST_F(SolidListTest, SelectingWhileDrawingLeavesNothingSelected) {
  AddSolids(1);
  NewShape();
  SolidList().SetListIndex(0);
  // The selection is undone and the drawing state stays as it was.
  EXPECT_EQ(SolidList().ListIndex(), -1);
  EXPECT_EQ(EditState, 1);
}

TEST_F(SolidListTest, SelectingReseedsTheOpenDialogsForAnotherSolid) {
  AddSolids(2);
  SolidTable(1, kRowSize) = 20;
  SolidTable(2, kRowSize) = -10;
  // The size dialog counts as open for slot 2.
  DialogSolid = 2;
  // 90 matches the size row of slot 2: 100 - 10.
  SavedSizePercent = 90;
  Thesize().bar1.SetValue(90);
  SolidList().SetListIndex(1); // slot 2: the dialog's own solid
  EXPECT_EQ(Thesize().bar1.Value(), 90);
  SolidList().SetListIndex(0);
  EXPECT_EQ(DialogSolid, 1);
  // The bar shows 100 plus the size row, so slot 1 with 20 gives 120.
  EXPECT_EQ(Thesize().bar1.Value(), 120);
  EXPECT_EQ(SavedSizePercent, 120);
  // Moving the bar to the new solid's value must not write that value into the previous solid.
  EXPECT_EQ(SolidTable(2, kRowSize), -10);
}

} // namespace
