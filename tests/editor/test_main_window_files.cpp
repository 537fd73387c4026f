// The main window's file commands reach the file module: undo from the edit menu and the
// undo button, files dropped on the canvas, and the DXF exports of the file menu.
#include <gtest/gtest.h>

#include "app/solid_file.h"
#include "app/undo.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "test_canvas_fixture.h"
#include "ui/guide_line.h"

namespace {

class MainWindowFilesTest : public EditorTest {
protected:
  void AddSolid(const QString &name) {
    NewShape();
    ClickAll(kTriangle);
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(name);
    ClickAt(114, 50);
  }
};

TEST_F(MainWindowFilesTest, EditMenuOffersUndoOnlyWithASnapshotAndUndoBringsBackTheSolid) {
  AddSolid(QStringLiteral("Box"));
  UndoBuffer[0] = 0;
  form->edit.PerformClick();
  EXPECT_FALSE(form->go_undo.Enabled());

  platform::DialogSeam::ScriptReply(platform::kYes);
  form->obj_kill.PerformClick(); // deleting takes the snapshot first
  ASSERT_EQ(SolidList().ListCount(), 0);
  form->edit.PerformClick();
  EXPECT_TRUE(form->go_undo.Enabled());

  form->go_undo.PerformClick();
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Box"));
  // The guide line stays clear; a listener hears what came back.
  EXPECT_EQ(GuideLabel(), QString());
  EXPECT_EQ(WithStandingGuide(QString()).toStdString(),
            "元に戻しました。立体 1 個（Box）、部品 1 個");
  EXPECT_NE(SlotListIndex[1], 0);
  form->edit.PerformClick();
  EXPECT_FALSE(form->go_undo.Enabled()); // one level only
}

TEST_F(MainWindowFilesTest, UndoButtonWithoutASnapshotChangesNothing) {
  AddSolid(QStringLiteral("Box"));
  UndoBuffer[0] = 0;
  form->Command10.PerformClick();
  EXPECT_EQ(SolidList().ListCount(), 1);
}

TEST_F(MainWindowFilesTest, SolidFileDroppedOnTheCanvasIsPlacedInTheModel) {
  AddSolid(QStringLiteral("Drop"));
  const QString dir = testsupport::ScratchDir(QStringLiteral("canvas_drop"));
  const QString path = dir + QStringLiteral("/drop.tob");
  ASSERT_TRUE(WriteSolidFile(1, path).ok());
  ASSERT_TRUE(form->Picture4.OLEDropEnabled());
  form->Picture4.OLEDragDrop({path}, 1, 0, 10, 10);
  ASSERT_EQ(SolidList().ListCount(), 2);
  EXPECT_EQ(SolidList().ItemData(1), 2);
  EXPECT_EQ(PartsTable(1, kPartSolid), 2);
}

} // namespace

namespace {

TEST_F(MainWindowFilesTest, ExportMenuItemsWriteTheNetsAndTheModelAsDxf) {
  // Without a part each export says so.
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->DXF_SAVE.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("モデルが画面にありません")), 1);
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->model_dxfout.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("モデルが画面にありません")), 2);

  AddSolid(QStringLiteral("Tri"));
  const QString dir = testsupport::TestScratch();
  const QString keepAppPath = AppPath;
  AppPath = QStringLiteral(KIREVO_SOURCE_DIR "/install");
  platform::DialogSeam::ScriptText(dir + QStringLiteral("/tri.dxf"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->DXF_SAVE.PerformClick();
  platform::DialogSeam::ScriptText(dir + QStringLiteral("/model.dxf"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->model_dxfout.PerformClick();
  AppPath = keepAppPath;
  EXPECT_EQ(BoxesWith(QStringLiteral("展開図をDXF形式で保存完了")), 1);
  EXPECT_EQ(BoxesWith(QStringLiteral("モデルをDXF形式で保存完了")), 1);
  const QByteArray net = testsupport::ReadBytes(dir + QStringLiteral("/tri1.dxf"));
  EXPECT_TRUE(net.startsWith("0\r\nSECTION\r\n2\r\nHEADER\r\n"));
  EXPECT_TRUE(net.endsWith("\r\n1\r\n[Tri]\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
  // A triangular prism: two triangles and three side quads.
  EXPECT_EQ(testsupport::ReadBytes(dir + QStringLiteral("/model.dxf")).count("3DFACE"), 5);
}

} // namespace
