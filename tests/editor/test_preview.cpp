// The preview of the selected solid: turning by buttons, keys and drags, face picking on the
// pick polygons the renderer records, and the display-mode pens.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/canvas.h"
#include "editor/preview.h"
#include "patterns/pattern_windows.h"
#include "platform/colour.h"
#include "platform/dialogs.h"
#include "test_canvas_fixture.h"
#include "view/model_window.h"

namespace {

class PreviewTest : public EditorTest {
protected:
  // One named triangle, selected.
  void OneSolid() {
    NewShape();
    ClickAll(kTriangle);
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(QStringLiteral("Tri"));
    Down(114, 50);
  }
  // Pick polygons as the renderer records them: two overlapping squares, face 4 drawn first
  // (far) at 40..120, face 1 drawn later (near) at 80..160.
  static void TwoSquares() {
    PreviewPickColumn() = {40, 40,  120, 40,  120, 120, 40,  120,  5000, 4,        80,
                           80, 160, 80,  160, 160, 80,  160, 5000, 1,    kListEnd, 0};
  }
};

TEST_F(PreviewTest, TurnCodesStepAndWrapTheAngles) {
  struct {
    int code, startX, startY, x, y;
  } cases[] = {
      {37, 0, 0, 0, 340},  {39, 0, 340, 0, 360},    {39, 0, 350, 0, 10},   {38, 350, 0, 10, 0},
      {40, 10, 0, 350, 0}, {47, 0, 5, 0, 355},      {48, 0, 0, 10, 0},     {49, 0, 360, 0, 10},
      {50, 0, 0, 350, 0},  {0, 365, 369, 365, 369}, {0, 370, -1, 10, 359},
  };
  for (const auto &c : cases) {
    PreviewAngleX = static_cast<int16_t>(c.startX);
    PreviewAngleY = static_cast<int16_t>(c.startY);
    TurnPreview(static_cast<int16_t>(c.code));
    EXPECT_EQ(PreviewAngleX, c.x) << c.code << " " << c.startX;
    EXPECT_EQ(PreviewAngleY, c.y) << c.code << " " << c.startY;
  }
}

TEST_F(PreviewTest, KeysAndButtonsTurnOnlyWhileIdle) {
  OneSolid();
  PreviewAngleX = PreviewAngleY = 0;
  int key = platform::kKeyLeft;
  form->Form_KeyDown(key, 0);
  EXPECT_EQ(PreviewAngleY, 350);
  form->OBJUE.PerformClick();
  EXPECT_EQ(PreviewAngleX, 20);
  key = platform::kKeyEscape;
  form->Form_KeyDown(key, 0); // Escape turns as the left button does
  EXPECT_EQ(PreviewAngleY, 330);
  TheModel().Show();
  form->SetFocus();
  key = platform::kKeyRight;
  form->Form_KeyDown(key, 1); // Shift+Right focuses the model window instead
  EXPECT_TRUE(TheModel().Active());
  EXPECT_EQ(PreviewAngleY, 330);
  UnloadModelWindow();

  NewShape();
  key = platform::kKeyUp;
  form->Form_KeyDown(key, 0);
  EXPECT_EQ(PreviewAngleX, 20);
}

TEST_F(PreviewTest, PickFindsTheNearestFaceUnderThePoint) {
  TwoSquares();
  struct {
    int x, y, face;
  } cases[] = {{60, 60, 4}, {100, 100, 1}, {140, 140, 1}, {150, 50, -1}, {10, 200, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(PickPreviewFace(c.x, c.y, 3), c.face) << c.x << "," << c.y;
  PreviewPickColumn() = {kListEnd, 0};
  EXPECT_EQ(PickPreviewFace(100, 100, 3), -1);
}

TEST_F(PreviewTest, ClicksOnTheCanvasPickFacesAndOpenTheFaceTools) {
  // The renderer records the pick polygons of the triangle prism as it draws the preview.
  OneSolid();
  ClickAt(114, 125);
  const int face = PreviewSelectedFace;
  EXPECT_GE(face, 0);
  ClickAt(115, 126); // the same face again: the pattern tools, and the face stays picked
  EXPECT_EQ(PreviewSelectedFace, face);
  EXPECT_TRUE(PatternWindowShown());
  HidePatternWindows(); // while they are up, a release over the face does nothing more

  // Picked and released over it: the colour dialog, cancelled, and the face's colour kept.
  platform::DialogSeam::ScriptColour(-1);
  platform::DialogSeam::ScriptReply(platform::kNo);
  ClickAt(114, 125, platform::kRightButton);
  EXPECT_EQ(PreviewSelectedFace, face);
  const auto &shown = platform::DialogSeam::Shown();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const platform::ShownBox &b) { return b.kind == "colour"; }),
            1);

  ClickAt(200, 20); // beside the solid: no pick, a drag may turn
  EXPECT_EQ(PreviewSelectedFace, -1);
  EXPECT_EQ(EditState, 0); // a solid is selected, so no new shape starts
  Down(200, 20);
  EXPECT_EQ(PreviewDragArmed, 1);
}

TEST_F(PreviewTest, DragStepsAreLimitedAndBigJumpsIgnored) {
  OneSolid();
  struct {
    int dx, turn;
  } cases[] = {{1, 0}, {2, 6}, {4, 6}, {5, 12}, {69, 12}, {70, 0}, {-7, -12}};
  for (const auto &c : cases) {
    PreviewAngleX = 0;
    PreviewAngleY = 100;
    PreviewDragPos = {100, 100};
    Move(100 + c.dx, 100, platform::kLeftButton);
    EXPECT_EQ(PreviewAngleY, 100 + c.turn) << c.dx;
    EXPECT_EQ(PreviewAngleX, 0) << c.dx;
    EXPECT_EQ(PreviewDragPos.x, 100 + c.dx) << c.dx;
  }
}

TEST_F(PreviewTest, DoubleClickBesideTheSolidTurnsItToTheFront) {
  OneSolid();
  PreviewAngleX = 40;
  PreviewAngleY = 80;
  form->Picture4.DblClick();
  EXPECT_EQ(PreviewAngleX, 0);
  EXPECT_EQ(PreviewAngleY, 0);
}

TEST_F(PreviewTest, DisplayModesSetThePens) {
  struct {
    int mode, fill, colour;
  } cases[] = {{0, 1, platform::RGB(0, 200, 0)},
               {1, 0, platform::RGB(255, 100, 0)},
               {2, 0, platform::RGB(255, 100, 0)},
               {7, 0, 0}};
  platform::PictureBox &view = TheModel().medit;
  for (const auto &c : cases) {
    DisplayMode = static_cast<int16_t>(c.mode);
    ApplyEditModePen();
    EXPECT_EQ(form->Picture4.FillStyle(), c.fill) << c.mode;
    EXPECT_EQ(form->Picture4.ForeColor(), c.colour) << c.mode;
    EXPECT_EQ(view.FillStyle(), c.fill) << c.mode;
    EXPECT_EQ(view.ForeColor(), c.colour) << c.mode;
  }
}

TEST_F(PreviewTest, DisplayCommands) {
  form->Command11.PerformClick();
  EXPECT_EQ(DisplayMode, 0);
  EXPECT_EQ(BackColour, 0);
  EXPECT_EQ(form->Picture4.BackColor(), 0);
  form->Command13.PerformClick(); // patterns for one redraw, then faces
  EXPECT_EQ(DisplayMode, 1);
  DisplayMode = 0;
  form->Command12.PerformClick();
  EXPECT_EQ(DisplayMode, 1);
  EXPECT_EQ(BackColour, platform::RGB(242, 255, 255));
  NewShape();
  form->Command11.PerformClick(); // nothing while drawing
  EXPECT_EQ(DisplayMode, 1);
}

TEST_F(PreviewTest, PaintingNeedsASolidAndAFace) {
  form->Command8.PerformClick();
  EXPECT_TRUE(GuideShows(QStringLiteral("モデルを開くか、立体を作成してください。")));
  OneSolid();
  form->Command8.PerformClick();
  EXPECT_TRUE(GuideShows(QStringLiteral("まず、面を選んでください。")));
  PreviewSelectedFace = 2;
  SetGuideLabel(QString());
  form->Command8.PerformClick(); // the painting window opens for the face
  EXPECT_TRUE(GuideLabel().isEmpty());
}

} // namespace

namespace {

// With the real renderer: the triangle turned to the front shows its front cap, face 0, over
// its middle.
TEST_F(PreviewTest, PickOnTheRenderedPreview) {
  form->ConnectViews();
  OneSolid();
  form->Command3.PerformClick(); // straight view
  ClickAt(116, 124);
  EXPECT_EQ(PreviewSelectedFace, 0);
  ClickAt(12, 12);
  EXPECT_EQ(PreviewSelectedFace, -1);
}

} // namespace
