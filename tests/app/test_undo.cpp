// One level of undo: the snapshot before an edit, read back once.
#include "test_model_file_support.h"
#include "view/view_state.h"

using namespace mftest;

namespace {

// These tests save a snapshot of the model, change the live model, view or editor state through
// its globals, load the snapshot, and check what came back and what was left alone. A successful
// load uses the snapshot up, so each further undo needs a save of its own. A load refused because
// a job is running does not use it up.
class UndoTest : public FileTest {
protected:
  // Builds two joined prisms with the first list entry selected. Tests that call it repeatedly run
  // ResetModelStore between rounds so that each round starts from an empty store.
  void MakeModel() {
    AddSolid(1, QStringLiteral("Base"), SquarePrismRows());
    AddSolid(2, QStringLiteral("Top"), SquarePrismRows());
    AddPart(0, 1, 160, 160);
    // The last argument joins Top to its parent; the undo test expects it back as kPartParent 1.
    AddPart(1, 2, 160, 148, 1);
    SolidList().SetListIndex(0);
  }
};

TEST_F(UndoTest, UndoRestoresModelAndViewOnceThenNothing) {
  MakeModel();
  ViewAzimuth = 30;
  ViewElevation = 15;
  DisplayMode = 2;
  PreviewAngleX = 1;
  PreviewAngleY = 2;
  PreviewAngleZ = 3;
  SaveUndoSnapshot();
  ASSERT_TRUE(HasUndoSnapshot());
  // The order is preview angles X, Y, Z, then elevation, azimuth and display mode, so elevation 15
  // stands before azimuth 30.
  EXPECT_EQ(UndoView, (std::array<int16_t, 6>{1, 2, 3, 15, 30, 2}));
  const StoreCopy before = StoreCopy::Take();

  // The edit: the second solid deleted, the first one resized, the view turned.
  SolidList().RemoveItem(1);
  // Entries count list positions from one, so Top at list index 1 has 2 here, and 0 marks a slot
  // with no entry.
  SlotListIndex[2] = 0;
  PartsTable(1, kPartSolid) = 0;
  SolidTable(1, kRowSize) = 30;
  ViewAzimuth = 200;
  ViewElevation = 80;
  DisplayMode = 1;
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 9;

  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_FALSE(HasUndoSnapshot());
  EXPECT_EQ(SolidTable(1, kRowSize), 0);
  EXPECT_EQ(PartsTable(1, kPartSolid), 2);
  EXPECT_EQ(PartsTable(1, kPartParent), 1);
  ASSERT_EQ(SolidList().ListCount(), 2);
  EXPECT_EQ(SolidList().List(1), QStringLiteral("Top"));
  EXPECT_EQ(SolidList().ListIndex(), 1); // the last entry is selected
  EXPECT_EQ(SlotListIndex[2], 2);
  EXPECT_EQ(ViewAzimuth, 30);
  EXPECT_EQ(ViewElevation, 15);
  EXPECT_EQ(DisplayMode, 2);
  EXPECT_EQ(PreviewAngles(), (std::array<int16_t, 3>{1, 2, 3}));
  EXPECT_EQ(SelectedPart, -1);
  // Undone or not, the model is no longer the saved one.
  EXPECT_EQ(ModelChanged, 1);

  StoreCopy after = StoreCopy::Take();
  // Undo moves the selection from index 0 to 1 and sets the changed flag, so both are levelled
  // before the stores are compared.
  after.listIndex = before.listIndex;
  after.changed = before.changed;
  // Slot 0 is the work slot that the canvas's redraw of the selected solid fills.
  for (int r = 0; r < kSolidRows; ++r)
    after.solids[kSolidSlots * r] = before.solids[kSolidSlots * r];
  EXPECT_TRUE(after == before);

  // The value 40 would be overwritten if the second load still touched the store.
  SolidTable(1, kRowSize) = 40;
  EXPECT_EQ(LoadUndoSnapshot().code, FileCode::kNoSnapshot);
  EXPECT_EQ(SolidTable(1, kRowSize), 40);
}

// The name and texts are outside what undo restores: edits made to them after the snapshot survive
// it.
TEST_F(UndoTest, UndoKeepsTheModelsNameAndTexts) {
  MakeModel();
  ModelText1 = QStringLiteral("題");
  SaveUndoSnapshot();
  ModelName = QStringLiteral("later");
  ModelText1 = QStringLiteral("新");
  ModelText2 = QStringLiteral("説明");
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(ModelName, QStringLiteral("later"));
  EXPECT_EQ(ModelText1, QStringLiteral("新"));
  EXPECT_EQ(ModelText2, QStringLiteral("説明"));
}

TEST_F(UndoTest, SnapshotDuringAJobKeepsTheOlderOne) {
  MakeModel();
  SaveUndoSnapshot();
  SolidTable(1, kRowSize) = 10;
  JobRunning = 1;
  // Had this save been taken, the final load would give size 10 instead of 0.
  SaveUndoSnapshot();
  EXPECT_EQ(LoadUndoSnapshot().code, FileCode::kBusy);
  JobRunning = 0;
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(SolidTable(1, kRowSize), 0);
}

TEST_F(UndoTest, ImageThatWouldNotReadBackLeavesNoSnapshotAtAll) {
  MakeModel();
  SaveUndoSnapshot();
  ASSERT_TRUE(HasUndoSnapshot());
  // 40 whole slots beside the two prisms make an image of 66,425 bytes, and it is taken.
  for (int s = 10; s < 50; ++s)
    AddSolid(s, QStringLiteral("Big"), FullSlotRows());
  SaveUndoSnapshot();
  ASSERT_TRUE(HasUndoSnapshot());
  // Emptying the store leaves the snapshot in place, so the 42 solids, 2 prisms and 40 full slots,
  // can only come from the image.
  ResetModelStore();
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(SolidList().ListCount(), 42);
  EXPECT_EQ(SolidTable(49, 799), kFaceListEnd);

  // A solid whose vertex list's end mark stands twice in a row would end the image there.
  std::vector<int> marked = SquarePrismRows();
  marked[75] = kListEnd;
  AddSolid(60, QStringLiteral("Marked"), marked);
  SaveUndoSnapshot();
  // The load above used up the earlier snapshot, so none is left to fall back on.
  EXPECT_FALSE(HasUndoSnapshot());
  const StoreCopy before = StoreCopy::Take();
  EXPECT_EQ(LoadUndoSnapshot().code, FileCode::kNoSnapshot);
  EXPECT_TRUE(StoreCopy::Take() == before);

  // Without it the image reads back again.
  SolidList().RemoveItem(SolidList().ListCount() - 1);
  SaveUndoSnapshot();
  EXPECT_TRUE(HasUndoSnapshot());
  EXPECT_TRUE(LoadUndoSnapshot().ok());
}

TEST_F(UndoTest, ModelWindowIsShownOnlyWhenItWasVisibleAtTheSnapshot) {
  for (bool visible : {false, true}) {
    MakeModel();
    if (visible)
      ShowModelWindow();
    else
      HideModelWindow();
    SaveUndoSnapshot();
    EXPECT_EQ(UndoModelShown, visible ? 1 : 0);
    // Hiding the window first means that a visible window after the load was shown by the load
    // itself.
    HideModelWindow();
    ASSERT_TRUE(LoadUndoSnapshot().ok());
    EXPECT_EQ(ModelWindowShown(), visible);
    ResetModelStore();
  }
  HideModelWindow();
}

TEST_F(UndoTest, UndoEndsAJoinThatWaitsForItsPartner) {
  // Both join states must end the same way, with no face held and state 0.
  for (int16_t state : {int16_t{0}, int16_t{99}}) {
    MakeModel();
    SaveUndoSnapshot();
    JoinFace = 4;
    JoinState = state;
    ASSERT_TRUE(LoadUndoSnapshot().ok());
    EXPECT_EQ(JoinFace, -1);
    EXPECT_EQ(JoinState, 0);
    ResetModelStore();
  }
}

TEST_F(UndoTest, EmptyModelSnapshotReadsBackAsAnEmptyModel) {
  SaveUndoSnapshot();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(UndoBuffer.data()), 10).toHex(),
            QByteArray("544d4f44ff7777777700"));
  AddSolid(3, QStringLiteral("New"), SquarePrismRows());
  AddPart(0, 3, 1, 1);
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(PartsTable(0, kPartSolid), 0);
  // Slot 3 was filled after the snapshot, so a zero here shows that loading clears slots the image
  // does not mention.
  EXPECT_EQ(SolidTable(3, kRowVertexCapacity), 0);
}

} // namespace
