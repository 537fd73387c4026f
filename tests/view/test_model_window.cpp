// The model window's buttons, menus and the view's mouse and keys, driven as the user drives them.
#include <gtest/gtest.h>

#include <QFile>
#include <QPolygon>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "app/undo.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "view/model_view.h"
#include "view/model_view_input.h"
#include "view/part_alignment.h"
#include "view_fixtures.h"

namespace {

class ModelWindowTest : public viewtest::TwoCubesTest {
protected:
  void Press(int button, int x, int y) { M().medit.DeliverMouse(0, button, 0, x, y); }
  void MoveTo(int button, int x, int y) { M().medit.DeliverMouse(1, button, 0, x, y); }
  void Release(int button, int x, int y) { M().medit.DeliverMouse(2, button, 0, x, y); }
  void JoinPart1ToBackCap() {
    PartsTable(1, kPartParent) = 1;
    PartsTable(1, kPartParentFace) = 5;
    PartsTable(1, kPartJointOffset1) = -50;
    PartsTable(1, kPartJointOffset2) = 50;
    PartsTable(1, kPartSavedX) = 300;
    PartsTable(1, kPartSavedY) = 100;
    PartsTable(1, kPartSavedZ) = -300;
  }
};

TEST_F(ModelWindowTest, TheCrossShowsPicturesWithItsCaptionsAsToolTips) {
  M().Show();
  for (platform::CommandButton *b :
       {&M().Command7, &M().Command8, &M().Command9, &M().Command10, &M().a_up, &M().a_down,
        &M().a_left, &M().a_right, &M().Command11}) {
    SCOPED_TRACE(b->Caption().toStdString());
    auto *shown = qobject_cast<QPushButton *>(b->Widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(b->HasPicture());
    EXPECT_FALSE(shown->icon().isNull());
    EXPECT_EQ(shown->toolTip(), b->Caption());
    // The picture stays inside its button.
    EXPECT_LE(shown->iconSize().width(), shown->width());
    EXPECT_LE(shown->iconSize().height(), shown->height());
  }
  EXPECT_EQ(M().Command11.ToolTipText(), QStringLiteral("アングルと設定のリセット(困ったとき)"));
  // The column's buttons show a picture above their captions where the caption can be read
  // under one; the long captions of the small buttons cannot, and give way to their pictures.
  for (platform::CommandButton *b : {&M().Command6, &M().Command5, &M().Command2, &M().Command1}) {
    SCOPED_TRACE(b->Caption().toStdString());
    EXPECT_TRUE(b->HasPicture());
    EXPECT_TRUE(b->CaptionShown());
    EXPECT_GE(b->PictureSize().height(), 8);
    EXPECT_TRUE(b->FontSize() == 0 || b->FontSize() >= 7) << b->FontSize();
  }
  for (platform::CommandButton *b : {&M().Command13, &M().Command12, &M().M_BTN5}) {
    SCOPED_TRACE(b->Caption().toStdString());
    EXPECT_TRUE(b->HasPicture());
    EXPECT_FALSE(b->CaptionShown());
    EXPECT_EQ(b->ToolTipText(), b->Caption());
  }
}

TEST_F(ModelWindowTest, AngleButtonsStepTheElevationWithinItsRanges) {
  const struct {
    const char *what;
    int start;
    bool up;
    std::vector<int> steps;
  } cases[] = {
      {"up from 80 stops at 90", 80, true, {90, 90}},
      {"down from 0 wraps and stops at 270",
       0,
       false,
       {350, 340, 330, 320, 310, 300, 290, 280, 270, 270}},
      {"up from 270 wraps through 0", 270, true, {280, 290, 300, 310, 320, 330, 340, 350, 0, 10}},
  };
  for (const auto &c : cases) {
    ViewElevation = static_cast<int16_t>(c.start);
    std::vector<int> seen;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      (c.up ? M().a_up : M().a_down).PerformClick();
      seen.push_back(ViewElevation);
    }
    EXPECT_EQ(seen, c.steps) << c.what;
  }
  M().a_left.PerformClick();
  EXPECT_EQ(ViewAzimuth, 330);
  EXPECT_EQ(ModelChanged, 0) << "turning the view changes no part";
}

TEST_F(ModelWindowTest, AngleButtonsTurnTheSelectedPart) {
  SelectedPart = 1;
  M().a_up.PerformClick();
  M().a_right.PerformClick();
  EXPECT_EQ(PartsTable(0, kPartAngle1), 10);
  EXPECT_EQ(PartsTable(0, kPartAngle2), 30);
  EXPECT_EQ(ModelChanged, 1);
  // A joined part turns its joint angle; its own angles stay.
  JoinPart1ToBackCap();
  SelectedPart = 2;
  M().a_up.PerformClick();
  M().a_right.PerformClick();
  M().a_left.PerformClick();
  M().a_left.PerformClick();
  EXPECT_EQ(PartsTable(1, kPartJointAngle), 26);
  EXPECT_EQ(PartsTable(1, kPartAngle1), 0);
  // While the join waits for a partner the buttons turn the view.
  JoinState = 99;
  M().a_right.PerformClick();
  EXPECT_EQ(ViewAzimuth, 30);
  EXPECT_EQ(PartsTable(1, kPartJointAngle), 26);
  // A turn that leaves the frame is taken back.
  JoinState = 0;
  SelectedPart = 1;
  PartsTable(0, kPartX) = 750;
  M().a_right.PerformClick();
  EXPECT_EQ(PartsTable(0, kPartAngle2), 30);
}

TEST_F(ModelWindowTest, SmallMovesMoveThePartAndComeBackFromBeyondTheFrame) {
  SelectedPart = 1;
  M().Command10.PerformClick();
  M().Command7.PerformClick();
  EXPECT_EQ(PartsTable(0, kPartX), 1);
  EXPECT_EQ(PartsTable(0, kPartY), 1);
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_EQ(PartMoving, 0);
  EXPECT_EQ(DragState, 0);
  // At the frame's edge the step is taken back exactly.
  PartsTable(0, kPartX) = 750;
  M().Command10.PerformClick();
  EXPECT_EQ(PartsTable(0, kPartX), 750);
  // Without a part they turn the view in small steps.
  SelectedPart = -1;
  M().Command9.PerformClick();
  M().Command8.PerformClick();
  EXPECT_EQ(ViewAzimuth, 350);
  EXPECT_EQ(ViewElevation, 355);
}

TEST_F(ModelWindowTest, ZoomBarAndBox) {
  M().Vbar.UserSetValue(4);
  EXPECT_DOUBLE_EQ(ZoomDivisor, 2.5);
  M().Check1.SetValue(1);
  EXPECT_DOUBLE_EQ(ZoomDivisor, 1.5);
  M().Vbar.UserSetValue(3);
  EXPECT_DOUBLE_EQ(ZoomDivisor, 2.0);
  EXPECT_EQ(M().Check1.Value(), 1);
}

// The zoom and the display switches outlive the window; one loaded again after its close box
// shows them, so its bar, box and ticks say what the view draws.
TEST_F(ModelWindowTest, AWindowLoadedAgainShowsTheZoomAndSwitchesItDraws) {
  M().Check1.SetValue(0);
  M().Vbar.UserSetValue(4);
  M().Check1.SetValue(1);
  ASSERT_DOUBLE_EQ(ZoomDivisor, 1.5);
  FrameLinesOff = 0;
  CoordinatesOn = 1;
  BalanceTest = 1;
  SectionOn = 1;
  const double divisor = ZoomDivisor;
  UnloadModelWindow();
  ASSERT_EQ(LoadedModelWindow(), nullptr);
  EXPECT_EQ(M().Vbar.Value(), 4);
  EXPECT_EQ(M().Check1.Value(), 1);
  EXPECT_DOUBLE_EQ(ZoomDivisor, divisor);
  EXPECT_TRUE(M().WAKU.Checked());
  EXPECT_TRUE(M().XYZdraw.Checked());
  EXPECT_TRUE(M().SUIHEI.Checked());
  EXPECT_TRUE(M().CT.Checked());
  // The bar moved back to its first step shows the whole view again.
  M().Check1.SetValue(0);
  M().Vbar.UserSetValue(1);
  EXPECT_DOUBLE_EQ(ZoomDivisor, 1.0);
  FrameLinesOff = 1;
  CoordinatesOn = BalanceTest = SectionOn = 0;
}

TEST_F(ModelWindowTest, DetachPutsThePartBackWhereItWasFree) {
  JoinPart1ToBackCap();
  DrawModelView();
  SelectedPart = 2;
  M().Command5.PerformClick();
  EXPECT_EQ(PartsTable(1, kPartX), 0);
  EXPECT_EQ(PartsTable(1, kPartY), 100);
  EXPECT_EQ(PartsTable(1, kPartZ), 0);
  for (int r = kPartParent; r <= kPartJointAngle; ++r)
    EXPECT_EQ(PartsTable(1, r), 0) << "row " << r;
  EXPECT_EQ(SelectedPart, -1);
  EXPECT_EQ(ModelChanged, 1) << "quitting asks to save";
  EXPECT_TRUE(HasUndoSnapshot());
  // A free part: message 22; nothing selected: message 5.
  const struct {
    int selected, code;
  } refusals[] = {{1, kMsgPartNotJoined}, {-1, kMsgChooseASolid}};
  for (const auto &r : refusals) {
    platform::DialogSeam::Reset();
    SelectedPart = static_cast<int16_t>(r.selected);
    M().Command5.PerformClick();
    ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt,
              QString::fromUtf8(FindCatalogueRow(r.code)->box));
  }
}

TEST_F(ModelWindowTest, JoinButtonWaitsAndCancels) {
  SelectedPart = 2;
  PickedFace = 0; // the part's own face is picked
  JoinFace = -1;
  M().Command6.PerformClick();
  EXPECT_EQ(JoinState, 99);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(255, 0, 0));
  M().Command6.PerformClick();
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
  // Refused at once (nothing selected): the button is restored.
  SelectedPart = -1;
  M().Command6.PerformClick();
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
}

TEST_F(ModelWindowTest, AWindowClosedWhileTheJoinWaitsShowsTheWaitAgainWhenReopened) {
  // The join waits for its partner, the window is closed by its close box and opened again:
  // the next face clicked still completes the join, so the button must still say so.
  SelectedPart = 2;
  PickedFace = 0;
  JoinFace = -1;
  M().Command6.PerformClick();
  ASSERT_EQ(JoinState, 99);
  UnloadModelWindow();
  ASSERT_EQ(LoadedModelWindow(), nullptr);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(255, 0, 0));
  // Pressing it again cancels the wait as before.
  M().Command6.PerformClick();
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
}

TEST_F(ModelWindowTest, JoinByClickingTwoFaces) {
  viewtest::PlacePart(1, 2, 0, 0, -200); // in front, where the eye sees its front cap
  M().Move(0, 0, 7000, 7300);
  DrawModelView();
  const int cx = ScreenCentre.X, cy = ScreenCentre.Y;
  // Pick the front cube's front cap, press the join button, then pick the other cube's front cap.
  Press(platform::kLeftButton, cx, cy);
  Release(platform::kLeftButton, cx, cy);
  EXPECT_EQ(SelectedPart, 2);
  EXPECT_EQ(PickCode, 2 * 256);
  M().Command6.PerformClick();
  ASSERT_EQ(JoinState, 99);
  viewtest::PlacePart(1, 2, 0, 0, 300); // the pick of the partner sees cube 1 in front now
  DrawModelView();
  platform::DialogSeam::ScriptReply(platform::kYes);
  Press(platform::kLeftButton, cx, cy);
  Release(platform::kLeftButton, cx, cy);
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(PartsTable(1, kPartParent), 1);
  EXPECT_EQ(PartsTable(1, kPartParentFace), 0);
  EXPECT_EQ(PartsTable(1, kPartOwnFace), 0);
  EXPECT_EQ(PartsTable(1, kPartJointAngle), 180);
  EXPECT_EQ(SelectedPart, 2) << "the part that was joined stays selected";
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
}

// The polygon of face `id` in the pick list of the last drawing.
QPolygon PickPolygon(int id) {
  QPolygon current;
  for (size_t i = 0; i + 1 < ModelPickPolys.size() && ModelPickPolys[i] != kListEnd; i += 2) {
    if (ModelPickPolys[i] == 5000) {
      if (ModelPickPolys[i + 1] == id)
        return current;
      current.clear();
    } else {
      current << QPoint(ModelPickPolys[i], ModelPickPolys[i + 1]);
    }
  }
  return {};
}

TEST_F(ModelWindowTest, AClickPicksTheFaceSeenUnderThePointerInEveryDisplayMode) {
  // A cube (part 2) joined by its back cap to the front cap of a larger part: seen from the
  // front, the cube's front cap lies over the larger part's front cap.
  viewtest::MakePrism(1, {{-80, -80}, {80, -80}, {80, 80}, {-80, 80}}, 40);
  PartsTable(1, kPartParent) = 1;
  PartsTable(1, kPartParentFace) = 0;
  PartsTable(1, kPartOwnFace) = 5;
  PartsTable(1, kPartJointOffset1) = 50;
  PartsTable(1, kPartJointOffset2) = 50;
  M().Move(0, 0, 7000, 7300);
  constexpr int kCubeFront = 2 * 256, kLargeFront = 1 * 256;
  const struct {
    const char *name;
    int16_t mode, memory;
  } cases[] = {
      {"wire frame", 0, 1},
      {"painted faces", 1, 1},
      {"patterns drawn through the depth buffer", 2, 1},
      {"patterns painted far to near (small memory)", 2, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FullMemoryMode = c.memory;
    M().Command2.PerformClick(); // the first preset angle
    if (c.mode == 2) {
      TheForm1().Command13.PerformClick(); // the patterned redraw
      EXPECT_EQ(DisplayMode, 1);
    } else {
      DisplayMode = c.mode;
      DrawModelView();
    }
    const QPolygon cube = PickPolygon(kCubeFront), large = PickPolygon(kLargeFront);
    ASSERT_GE(cube.size(), 3);
    const QPoint middle = cube.boundingRect().center();
    ASSERT_TRUE(large.containsPoint(middle, Qt::OddEvenFill)) << "the larger part lies behind";
    ModelClickState = 0;
    PickCode = -1;
    Press(platform::kLeftButton, middle.x(), middle.y());
    Release(platform::kLeftButton, middle.x(), middle.y());
    EXPECT_EQ(PickCode, kCubeFront);
    EXPECT_EQ(SelectedPart, 2);
    DisplayMode = 1;
  }
  FullMemoryMode = 0;
}

TEST_F(ModelWindowTest, DraggingWithoutAPartTurnsTheView) {
  const struct {
    const char *what;
    int startElevation, dx, dy;
    int azimuth, elevation;
  } cases[] = {
      {"4 pixels: nothing", 0, 4, 0, 0, 0},
      {"6 pixels: one step", 0, 6, 0, 10, 0},
      {"15 pixels: 1.5 rounds to 2", 0, 15, 0, 20, 0},
      {"25 pixels: 2.5 rounds to 2", 0, 25, 0, 20, 0},
      {"60 pixels: at most 3 steps", 0, 60, 0, 30, 0},
      {"upwards from 80 stops at 90", 80, 0, -20, 0, 90},
      {"downwards from 80", 80, 0, 30, 0, 50},
      {"downwards from 0 wraps", 0, 0, 30, 0, 330},
  };
  for (const auto &c : cases) {
    ViewAzimuth = 0;
    ViewElevation = static_cast<int16_t>(c.startElevation);
    SelectedPart = -1;
    Press(platform::kLeftButton, 300, 300);
    MoveTo(platform::kLeftButton, 300 + c.dx, 300 + c.dy);
    Release(platform::kLeftButton, 300 + c.dx, 300 + c.dy);
    EXPECT_EQ(ViewAzimuth, c.azimuth) << c.what;
    EXPECT_EQ(ViewElevation, c.elevation) << c.what;
    EXPECT_EQ(DragState, 0) << c.what;
  }
  // A jump of more than 70 pixels ends the drag without turning.
  ViewAzimuth = 0;
  Press(platform::kLeftButton, 300, 300);
  MoveTo(platform::kLeftButton, 380, 300);
  EXPECT_EQ(DragState, 0);
  MoveTo(platform::kLeftButton, 390, 300);
  EXPECT_EQ(ViewAzimuth, 0);
}

TEST_F(ModelWindowTest, DraggingThePartAndTheFrameLeeway) {
  SelectedPart = 1;
  Press(platform::kRightButton, 0, 0); // the right click selects base parts: none here
  EXPECT_EQ(SelectedPart, 0);
  SelectedPart = 1;
  // A drag on empty ground from the part's pick: the press selects nothing, so pick it again.
  M().medit_MouseMove(platform::kLeftButton, 0, 0, 0); // no drag in progress: nothing
  DragState = 1;
  ViewDragX = 100;
  ViewDragY = 100;
  FirstDragMove = 0;
  M().medit_MouseMove(platform::kLeftButton, 0, 110, 100);
  EXPECT_EQ(PartsTable(0, kPartX), 13);
  EXPECT_EQ(DragState, 99);
  EXPECT_EQ(ModelChanged, 1);
  M().medit_MouseUp(platform::kLeftButton, 0, 110, 100);
  EXPECT_EQ(PartMoving, 1);
  EXPECT_EQ(DragState, 0);

  // Beyond the frame with no leeway: the step is taken back exactly, with the guide.
  PartsTable(0, kPartX) = 745;
  DrawModelView();
  DragState = 1;
  ViewDragX = 100;
  FirstDragMove = 0;
  M().medit_MouseMove(platform::kLeftButton, 0, 110, 100);
  EXPECT_EQ(PartsTable(0, kPartX), 745);
  // A joined part gets its offsets and its pending drag back.
  JoinPart1ToBackCap();
  PartsTable(0, kPartX) = 660;
  PartsTable(1, kPartJointOffset1) = 10;
  DrawModelView();
  ASSERT_EQ(OutOfFrame, 0);
  SelectedPart = 2;
  DragState = 1;
  ViewDragX = 100;
  M().medit_MouseMove(platform::kLeftButton, 0, 130, 100);
  EXPECT_EQ(PartsTable(1, kPartJointOffset1), 10);
  EXPECT_EQ(PartsTable(1, kPartJointOffset2), 50);
  EXPECT_EQ(JoinOffsetX[1], 0);
  EXPECT_EQ(JoinOffsetY[1], 0);

  // Three Escapes allow ten steps that are not taken back.
  for (int i = 0; i < 3; ++i)
    Key(platform::kKeyEscape);
  EXPECT_EQ(OutOfFrameAllowance, 10);
  SelectedPart = 1;
  PartsTable(0, kPartX) = 745;
  DrawModelView();
  DragState = 1;
  ViewDragX = 100;
  M().medit_MouseMove(platform::kLeftButton, 0, 110, 100);
  EXPECT_EQ(PartsTable(0, kPartX), 758);
  EXPECT_EQ(OutOfFrameAllowance, 9);
}

TEST_F(ModelWindowTest, RightClickCancelsTheJoinWaitOrCyclesBaseParts) {
  JoinPart1ToBackCap();
  JoinState = 99;
  Press(platform::kRightButton, 10, 10);
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
  Press(platform::kRightButton, 10, 10);
  EXPECT_EQ(SelectedPart, 1) << "part 0 carries part 1";
  Press(platform::kRightButton, 10, 10);
  EXPECT_EQ(SelectedPart, 1) << "round again";
}

TEST_F(ModelWindowTest, AClickAfterAnExposeIsSwallowed) {
  platform::DoEvents(); // the window system's expose of the window shown
  EXPECT_EQ(ModelClickState, 1);
  M().medit_Click();
  EXPECT_EQ(ModelClickState, 0) << "swallowed";
  M().medit_Click();
  EXPECT_EQ(ModelClickState, 2);
  M().Form_Paint(); // the window system shows or uncovers the window
  EXPECT_EQ(ModelClickState, 0);
  M().Form_Paint();
  EXPECT_EQ(ModelClickState, 1);
  M().medit_Click();
  EXPECT_EQ(ModelClickState, 0) << "swallowed";
  M().medit_Click();
  EXPECT_EQ(ModelClickState, 2);
  // The program's own redraws are no expose.
  DrawModelView();
  M().medit.Refresh();
  platform::DoEvents();
  EXPECT_EQ(ModelClickState, 2);
  // A press and release on a face selects its part; the click redraws.
  M().Move(0, 0, 7000, 7300);
  DrawModelView();
  ModelClickState = 0;
  Press(platform::kLeftButton, ScreenCentre.X, ScreenCentre.Y);
  Release(platform::kLeftButton, ScreenCentre.X, ScreenCentre.Y);
  EXPECT_EQ(SelectedPart, 1);
  EXPECT_EQ(PickedFace, 0);
  EXPECT_EQ(ModelClickState, 2);
  // A press on empty sky deselects.
  Press(platform::kLeftButton, 2, 2);
  EXPECT_EQ(SelectedPart, -1);
  EXPECT_EQ(PickCode, -1);
}

TEST_F(ModelWindowTest, ArrowKeysTurnTheView) {
  SelectedPart = 1;
  const struct {
    int key, azimuth, elevation;
  } steps[] = {{platform::kKeyRight, 5, 0},
               {platform::kKeyLeft, 0, 0},
               {platform::kKeyLeft, 355, 0},
               {platform::kKeyDown, 355, 355},
               {platform::kKeyUp, 355, 0}};
  for (const auto &s : steps) {
    Key(s.key);
    EXPECT_EQ(ViewAzimuth, s.azimuth);
    EXPECT_EQ(ViewElevation, s.elevation);
  }
  EXPECT_EQ(PartsTable(0, kPartAngle2), 0) << "the arrows turn the view, not the part";
}

TEST_F(ModelWindowTest, ResetWithTheDarkTheme) {
  DarkTheme = 1;
  ColourScheme = 3;
  ViewAzimuth = 120;
  M().Vbar.UserSetValue(3);
  M().Command11.PerformClick();
  EXPECT_EQ(BackColour, platform::RGB(0, 0, 0));
  EXPECT_EQ(M().medit.BackColor(), platform::RGB(0, 0, 0));
  EXPECT_EQ(ViewAzimuth, 0);
  EXPECT_EQ(M().Vbar.Value(), 1);
  EXPECT_DOUBLE_EQ(ZoomDivisor, 1);
  DarkTheme = 0;
}

TEST_F(ModelWindowTest, DisplaySwitchesFollowTheirMenuChecks) {
  M().WAKU.PerformClick();
  EXPECT_EQ(FrameLinesOff, 0);
  EXPECT_TRUE(M().WAKU.Checked());
  M().XYZdraw.PerformClick();
  EXPECT_EQ(CoordinatesOn, 1);
  EXPECT_TRUE(M().XYZdraw.Checked());
  M().SUIHEI.PerformClick();
  EXPECT_EQ(BalanceTest, 1);
  EXPECT_TRUE(M().SUIHEI.Checked());
  M().SUIHEI.PerformClick();
  EXPECT_EQ(BalanceTest, 0);
  M().Form_DblClick();
  EXPECT_EQ(ColourScheme, 1);
  NetViewCommand = 0;
  M().KIRIKAE.PerformClick();
  EXPECT_EQ(NetViewCommand, 255);
}

TEST_F(ModelWindowTest, FilesDroppedOnTheViewOpenAsOnTheCanvas) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString keepTemp = TempFolder;
  TempFolder = temp.path();
  const QString picture = temp.path() + QStringLiteral("/mine.bmp");
  const struct {
    const char *dropped;
    bool tempEmptied;
  } cases[] = {
      {"/nowhere/a.tmo", true},  // a model: the temporary folder is made ready for it
      {"/nowhere/b.tob", false}, // a solid joins the current model and its pictures
  };
  for (const auto &c : cases) {
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    M().medit.DeliverDrop({QString::fromLatin1(c.dropped)}, platform::kLeftButton, 0, 5, 5);
    EXPECT_EQ(QFile::exists(picture), !c.tempEmptied) << c.dropped;
    EXPECT_EQ(PatternEntryCheck, 0) << c.dropped;
  }
  TempFolder = keepTemp;
}
} // namespace
