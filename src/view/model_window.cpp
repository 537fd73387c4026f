#include "view/model_window.h"

#include <cmath>
#include <cstdlib>

#include "app/startup.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "editor/tool_windows.h"
#include "nets/confwin.h"
#include "nets/part_net.h"
#include "nets/settings_defaults.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/model_pattern_commands.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/animation.h"
#include "view/anime.h"
#include "view/join_parts.h"
#include "view/model_view.h"
#include "view/model_view_input.h"
#include "view/model_view_keys.h"
#include "view/model_window_controls.h"
#include "view/part_alignment.h"
#include "view/part_moving.h"
#include "view/preview_window.h"
#include "view/section_window.h"
#include "view/small_buttons.h"
#include "view/view_state.h"

namespace {
// Margin of the window's inside that the view leaves free, in pixels: the button column on the
// left and the palette row below.
constexpr int kViewMarginX = 110;
constexpr int kViewMarginY = 73;
constexpr int kViewLeft = 1560, kViewTop = 360;
constexpr int kMinWidth = 7000, kMaxWidth = 10100, kHeightOverWidth = 300;

void Place(platform::Control &c, int left, int top, int width, int height) {
  c.Move(left, top, width, height);
}
void Place(platform::CommandButton &c, const QString &caption, int left, int top, int width,
           int height) {
  c.SetCaption(caption);
  c.Move(left, top, width, height);
}

// The guarded commands do nothing while the window shows the hourglass of a long operation.
bool ModelWindowBusy() {
  const Model *m = LoadedModelWindow();
  return m && m->MousePointer() == platform::kHourglass;
}

bool SelectedPartValid() { return SelectedPart >= 1 && SelectedPart <= kModelParts; }

// How one angle button turns the view, a free part (its angle row) and a joined part (its joint
// angle).
struct AngleButton {
  int elevationStep, azimuthStep;
  int partRow, partStep, jointStep;
};
constexpr AngleButton kAngleUp{10, 0, kPartAngle1, 10, 30};
constexpr AngleButton kAngleDown{-10, 0, kPartAngle1, -10, -30};
constexpr AngleButton kAngleLeft{0, -30, kPartAngle2, -30, -4};
constexpr AngleButton kAngleRight{0, 30, kPartAngle2, 30, 4};

void TurnByAngleButton(Model &m, const AngleButton &b) {
  if (ModelWindowBusy())
    return;
  m.SetEnabled(false);
  if (!SelectedPartValid() || JoinState == kJoinWaiting) {
    if (b.elevationStep != 0)
      ViewElevation = StepElevation(ViewElevation, b.elevationStep);
    else
      ViewAzimuth = WrapAngle(ViewAzimuth + b.azimuthStep);
    DrawModelView();
  } else {
    const int part = SelectedPart - 1;
    const bool joined = PartsTable(part, kPartParent) != 0;
    const int row = joined ? kPartJointAngle : b.partRow;
    const int16_t before = PartsTable(part, row);
    PartsTable(part, row) = WrapAngle(before + (joined ? b.jointStep : b.partStep));
    DrawModelView();
    if (OutOfFrame != 0) {
      PartsTable(part, row) = before;
      DrawModelView();
    } else {
      ModelChanged = 1;
    }
  }
  m.SetEnabled(true);
}

// A small-move button: the view in small steps without a selected part, else the part by one step.
struct NudgeButton {
  int elevationStep, azimuthStep;
  int16_t dx, dy;
};
constexpr NudgeButton kNudgeUp{5, 0, 0, -1};
constexpr NudgeButton kNudgeDown{-5, 0, 0, 1};
constexpr NudgeButton kNudgeLeft{0, -10, -1, 0};
constexpr NudgeButton kNudgeRight{0, 10, 1, 0};

void NudgeByButton(const NudgeButton &b) {
  if (!SelectedPartValid()) {
    if (b.elevationStep != 0)
      ViewElevation = StepElevation(ViewElevation, b.elevationStep);
    else
      ViewAzimuth = WrapAngle(ViewAzimuth + b.azimuthStep);
    DrawModelView();
    return;
  }
  const PartPlace before = SavePartPlace(SelectedPart - 1);
  int16_t dx = b.dx, dy = b.dy, mode = 0;
  MovePart(dx, dy, mode);
  PartMoving = 1;
  DragState = 99;
  DrawModelView();
  PartMoving = 0;
  DragState = 0;
  if (OutOfFrame == 0) {
    ModelChanged = 1;
    return;
  }
  // Out of the frame: the part goes back exactly where it was.
  RestorePartPlace(before);
  PartMoving = 1;
  DragState = 99;
  DrawModelView();
  PartMoving = 0;
  DragState = 0;
}

void SetPresetAngle(int azimuth, int elevation) {
  if (ModelWindowBusy())
    return;
  ViewAzimuth = static_cast<int16_t>(azimuth);
  ViewElevation = static_cast<int16_t>(elevation);
  SelectedPart = -1;
  DrawModelView();
}

// The zoom divisor of a step of the zoom bar (1, 1.5, 2, 2.5), and the factor the zoom box
// applies to it.
double ZoomStepDivisor(int step) { return 1 + (step - 1) / 2.0; }
constexpr double kZoomBoxFactor = 0.6;

double ZoomBarDivisor(const Model &m) { return ZoomStepDivisor(m.Vbar.Value()); }

void ChangeZoomFromBar(Model &m) {
  ZoomDivisor = ZoomBarDivisor(m);
  DrawModelView();
}

void ChangeZoomFromBox(Model &m) {
  ZoomHalf = m.Check1.Value() == 1 ? 1 : 0;
  ZoomDivisor = ZoomBarDivisor(m) * (ZoomHalf == 1 ? kZoomBoxFactor : 1.0);
  DrawModelView();
}

// The zoom and the display switches outlive the window: one loaded again after its close box
// shows them as they are, so its bar, box and ticks say what the view draws. The bar takes the
// step whose divisor (with the box's factor when the box is ticked, or without it when the bar
// was moved after the box) is nearest the kept one. The controls are set without their
// handlers, which would compute the divisor anew from them: the view keeps its zoom exactly.
void ShowKeptViewSwitches(Model &m) {
  int step = m.Vbar.Min();
  double best = -1;
  for (const double factor : {ZoomHalf == 1 ? kZoomBoxFactor : 1.0, 1.0})
    for (int s = m.Vbar.Min(); s <= m.Vbar.Max(); ++s) {
      const double off = std::abs(ZoomStepDivisor(s) * factor - ZoomDivisor);
      if (best < 0 || off < best) {
        best = off;
        step = s;
      }
    }
  platform::WithoutHandler(m.Vbar.Change, [&] { m.Vbar.SetValue(step); });
  platform::WithoutHandler(m.Check1.Click, [&] { m.Check1.SetValue(ZoomHalf == 1 ? 1 : 0); });
  m.WAKU.SetChecked(FrameLinesOff == 0);
  m.XYZdraw.SetChecked(CoordinatesOn == 1);
  m.CT.SetChecked(SectionOn == 1);
  m.SUIHEI.SetChecked(BalanceTest == 1);
}

void ToggleFrameLines(Model &m) {
  FrameLinesOff = FrameLinesOff == 1 ? 0 : 1;
  m.WAKU.SetChecked(FrameLinesOff == 0); // the mark means the frame lines are shown
  DrawModelView();
}

void ToggleCoordinates(Model &m) {
  CoordinatesOn = CoordinatesOn == 0 ? 1 : 0;
  m.XYZdraw.SetChecked(CoordinatesOn == 1);
  DrawModelView();
}

void ToggleSection(Model &m) {
  SectionOn = SectionOn == 0 ? 1 : 0;
  m.CT.SetChecked(SectionOn == 1);
  ShowGuide(SectionOn == 1 ? kGuideSectionShown : kGuideClear);
  ShowSectionWindow(SectionOn);
}

void ToggleBalanceTest(Model &m) {
  PartGroundMarks.Fill(0);
  BalanceTest = BalanceTest == 0 ? 1 : 0;
  m.SUIHEI.SetChecked(BalanceTest == 1);
  ShowGuide(BalanceTest == 1 ? kGuideBalanceTest : kGuideClear);
  DrawModelView();
}

void NextColourScheme() {
  ColourScheme = static_cast<int16_t>(ColourScheme + 1 >= 6 ? 0 : ColourScheme + 1);
  DrawModelView();
}

void ResetViewAndSettings(Model &m) {
  if (ModelWindowBusy())
    return;
  // The zoom controls' own handlers recompute the divisor and redraw when their value changes.
  m.Vbar.SetValue(1);
  m.Check1.SetValue(0);
  ColourScheme = 0;
  FrameLinesOff = 1;
  CoordinatesOn = 0;
  SectionOn = 0;
  m.CT.SetChecked(false);
  m.WAKU.SetChecked(false);
  m.XYZdraw.SetChecked(false);
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
  }
  ResetSettingsToDefaults();
  if (platform::IsLoaded<CONFWIN>())
    TheCONFWIN().Hide();
  // The recommended settings tick both the horizon and the shadow box.
  ShowHorizon = 1;
  ShowShadow = 1;
  BackColour = platform::RGB(242, 255, 255);
  if (DarkTheme != 0)
    ApplyDarkTheme();
  m.medit.SetBackColor(BackColour);
  DisplayMode = 1;
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
  ViewAzimuth = 0;
  ViewElevation = 0;
  ApplyEditModePen();
  RefreshEditCanvas(-1);
  SelectedPart = -1;
  DrawModelView();
  SelectNextBasePart();
  ShowGuide(kGuideReset);
}

void StartOrCancelJoin(Model &m) {
  if (ModelWindowBusy())
    return;
  if (JoinState == kJoinWaiting) {
    ResetJoinButton();
    JoinState = 0;
    ShowGuide(kGuideCancelled);
    return;
  }
  SaveUndoSnapshot();
  m.Command6.SetBackColor(platform::RGB(255, 0, 0));
  JoinTargetSolid = 0;
  JoinState = 0;
  JoinParts();
  if (JoinState != kJoinWaiting) {
    ResetJoinButton();
    JoinState = 0;
  }
}

void DetachSelectedPart() {
  if (ModelWindowBusy())
    return;
  if (!SelectedPartValid()) {
    ShowMessage(kMsgChooseASolid);
    return;
  }
  const int part = SelectedPart - 1;
  if (PartsTable(part, kPartParent) == 0) {
    ShowMessage(kMsgPartNotJoined);
    return;
  }
  SaveUndoSnapshot();
  // Back where it stood as a free part; a saved coordinate far out becomes 0.
  for (int k = 0; k < 3; ++k) {
    const int16_t saved = PartsTable(part, kPartSavedX + k);
    PartsTable(part, kPartX + k) = std::abs(saved) >= 280 ? 0 : saved;
  }
  for (int r = kPartParent; r <= kPartJointAngle; ++r)
    PartsTable(part, r) = 0;
  JoinOffsetX[part] = 0;
  JoinOffsetY[part] = 0;
  ModelChanged = 1;
  PickedFace = 0;
  JoinFace = -1;
  SelectedPart = -1;
  SuppressRedraw = 0;
  ModelClickState = 0;
  DrawModelView();
  JoinFace = -1;
  PickedFace = 0;
}

void ShowSelectedPartNet() {
  if (!SelectedPartValid()) {
    ShowMessage(kMsgChooseASolid);
    return;
  }
  ten1 &net = Theten1();
  net.Command1.SetEnabled(false);
  net.Command2.SetEnabled(false);
  net.Command3.SetEnabled(false);
  net.Label1.SetCaption(QString());
  MakePartNet(static_cast<int16_t>(SelectedPart - 1));
}

void OpenPrintMenu(Model &m) {
  if (JobRunning == 1)
    return;
  NetOutputPath.clear();
  if (ModelWindowBusy())
    return;
  HideToolWindows();
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
    RefreshEditCanvas(-1);
  }
  if (platform::IsLoaded<CONFWIN>())
    TheCONFWIN().Hide();
  SuppressRedraw = 1;
  ShowGuide(kGuidePrintMenu);
  Form1 *main = platform::IsLoaded<Form1>() ? &TheForm1() : nullptr;
  if (main)
    main->obj_ten.SetEnabled(false);
  m.M_TENKAI.SetEnabled(false);
  ShowPrintMenu(m);
  if (main)
    main->obj_ten.SetEnabled(true);
  m.M_TENKAI.SetEnabled(true);
  SuppressRedraw = 0;
}

void ShowSettingsWindow() {
  if (JobRunning == 1)
    return;
  if (PreviewWindowVisible())
    HidePreviewWindow();
  TheCONFWIN().Show();
}

// The caption names the model shown: its title, else its file's name.
void NameTheModelInTheCaption(Model &m) {
  if (!ModelText1.isEmpty())
    m.SetCaption(QStringLiteral("モデル「") + ModelText1 + QStringLiteral("」"));
  else if (!ModelName.isEmpty())
    m.SetCaption(QStringLiteral("モデル「") + ModelName + QStringLiteral("」"));
  else
    m.SetCaption(QStringLiteral("モデル画面"));
}

void UpdateCaption(Model &m) {
  NameTheModelInTheCaption(m);
  m.animebtn.SetEnabled(AnimationFlags.Present != 0);
}
} // namespace

ModelWindowSize ModelSizeRule(int width, int height, int rememberedW, int rememberedH) {
  int w, h;
  if (std::abs(width - rememberedW) > 10) {
    w = width;
    h = w + kHeightOverWidth;
  } else if (std::abs(height - rememberedH) > 10) {
    h = height;
    w = h - kHeightOverWidth;
  } else {
    w = rememberedW;
    h = rememberedH;
  }
  if (w < kMinWidth)
    return {kMinWidth, kMinWidth + kHeightOverWidth};
  if (w > kMaxWidth)
    return {kMaxWidth, kMaxWidth + kHeightOverWidth};
  return {w, h};
}

int16_t WrapAngle(int angle) { return static_cast<int16_t>(((angle % 360) + 360) % 360); }

int16_t StepElevation(int elevation, int step) {
  int e = elevation + step;
  if (e >= 91 && e <= 179)
    e = 90;
  if (e >= 360)
    e -= 360;
  if (e >= 181 && e <= 269)
    e = 270;
  if (e < 0)
    e += 360;
  return static_cast<int16_t>(e);
}

Model::Model() {
  SetCaption(QStringLiteral("モデル画面"));
  Move(0, 0, kModelFirstWidth, kModelFirstHeight);
  medit.SetBorderStyle(0);
  medit.SetTabStop(true); // the arrow keys turn the view
  Place(medit, kViewLeft, kViewTop, 6135, 5295);
  const QString smallMove = QStringLiteral("小さく動かす");
  const QString angle = QStringLiteral("アングル/回転");
  Place(Command7, smallMove, 300, 360, 975, 255);
  Place(Command9, smallMove, 60, 360, 255, 1455);
  Place(Command10, smallMove, 1260, 360, 255, 1455);
  Place(Command8, smallMove, 300, 1560, 975, 255);
  Place(a_up, angle, 540, 600, 495, 285);
  Place(a_left, angle, 300, 600, 255, 975);
  Place(a_right, angle, 1020, 600, 255, 975);
  Place(a_down, angle, 540, 1320, 495, 285);
  Place(Command11, QStringLiteral("アングルと設定のリセット(困ったとき)"), 540, 840, 495, 495);
  // The cross is too small for its captions: its buttons show arrows (drawn when the window is
  // first shown) and keep their captions as tool tips.
  const struct {
    platform::CommandButton &button;
    ArrowWay way;
    const QColor &colour;
  } arrows[] = {
      {Command7, ArrowWay::kUp, kMoveArrowColour},
      {Command8, ArrowWay::kDown, kMoveArrowColour},
      {Command9, ArrowWay::kLeft, kMoveArrowColour},
      {Command10, ArrowWay::kRight, kMoveArrowColour},
      {a_up, ArrowWay::kUp, kTurnArrowColour},
      {a_down, ArrowWay::kDown, kTurnArrowColour},
      {a_left, ArrowWay::kLeft, kTurnArrowColour},
      {a_right, ArrowWay::kRight, kTurnArrowColour},
  };
  for (const auto &a : arrows) {
    a.button.SetPicture([&button = a.button, way = a.way, colour = a.colour] {
      return ArrowPicture(way, button, colour);
    });
    NameArrowButton(a.button, a.way);
  }
  Command11.SetPicture([this] { return ResetPicture(Command11, kTurnArrowColour); });
  Place(Command6, QStringLiteral("立体をつなぐ"), 120, 1920, 975, 615);
  Place(Command5, QStringLiteral("立体を外す"), 120, 2520, 975, 615);
  Place(Command2, QStringLiteral("アングル１"), 120, 3360, 975, 615);
  Place(Command3, QStringLiteral("アングル２"), 120, 3960, 975, 615);
  Place(Command4, QStringLiteral("アングル３"), 105, 4560, 975, 615);
  Place(animebtn, QStringLiteral("アニメを見る"), 120, 5400, 495, 495);
  Place(M_BTN5, QStringLiteral("模様の着せ替え機能"), 600, 5400, 495, 495);
  Place(Command1, QStringLiteral("図面作成(図面を印刷しよう)"), 120, 6120, 975, 750);
  Place(Command13, QStringLiteral("モデルのアニメ作成(投稿してみる？)"), 120, 7080, 975, 375);
  Place(Vbar, 1200, 1920, 255, 4950);
  Vbar.SetMin(1);
  Vbar.SetMax(4);
  Vbar.SetValue(1);
  Place(Check1, 1215, 6900, 225, 270);
  Place(Label1, 1230, 7185, 465, 345);
  Label1.SetCaption(QStringLiteral("x2"));
  Label1.SetToolTipText(QStringLiteral("表示サイズを２倍にする"));
  // The view, the zoom bar and its check box by what they are for.
  medit.SetAccessibleName(QStringLiteral("モデル画面"));
  medit.SetAccessibleDescription(ModelViewDescription());
  Vbar.SetAccessibleName(QStringLiteral("表示サイズ"));
  Check1.SetLabelledBy(&Label1);
  Place(Command12, QStringLiteral("写真や画像の自由な貼り付け"), 1560, 6720, 735, 495);
  for (int i = 0; i < tex.Count(); ++i)
    Place(tex[i], 2520 + 480 * i, 6720, 495, 495);
  PaintPatternPalette(*this);
  // The other buttons show a small picture above their captions: the join button, whose caption
  // is emptied once used, stays known by its picture. Each caption is given a size at which it
  // fits whole under its picture, the picture made small enough for it; a caption that fits at
  // no legible size leaves its button to the picture, with the caption as its tool tip.
  GivePictures({{Command6, ButtonPicture::kJoin},
                {Command5, ButtonPicture::kDetach},
                {Command2, ButtonPicture::kAngle1},
                {Command3, ButtonPicture::kAngle2},
                {Command4, ButtonPicture::kAngle3},
                {animebtn, ButtonPicture::kAnimation},
                {M_BTN5, ButtonPicture::kDressUp},
                {Command1, ButtonPicture::kPrinter},
                {Command13, ButtonPicture::kMovie},
                {Command12, ButtonPicture::kPhoto}},
               platform::CommandButton::FittedPicture::kAboveCaption);
  FitButtonCaptions(*this);
  // The column's background is drawn when the window first paints it.
  columnPicture.SetBorderStyle(0);
  columnPicture.SetTabStop(false);
  columnPicture.Move(0, 0, platform::PixelsToTwips(kColumnBackgroundWidth),
                     platform::PixelsToTwips(kColumnBackgroundHeight));
  columnPicture.SetAutoRedraw(false);
  columnPicture.Paint = [this] {
    if (columnDrawn_)
      return;
    columnDrawn_ = true;
    columnPicture.Image() = ColumnBackground();
  };
  // The scratch pictures are never shown; the net rasters need at least 401 pixels square.
  for (platform::PictureBox *p : {&Bpic, &Bpic2, &Picture2}) {
    p->SetVisible(false);
    p->SetBorderStyle(0);
    p->Move(0, 0, 640 * platform::kTwipsPerPixel, 640 * platform::kTwipsPerPixel);
  }
  prepre.SetVisible(false);
  AVI_MAKE.SetVisible(false);

  a_up.Click = [this] { a_up_Click(); };
  a_down.Click = [this] { a_down_Click(); };
  a_left.Click = [this] { a_left_Click(); };
  a_right.Click = [this] { a_right_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Vbar.Change = [this] { Vbar_Change(); };
  Check1.Click = [this] { Check1_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  animebtn.Click = [this] { animebtn_Click(); };
  M_BTN5.Click = [this] { M_BTN5_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  for (int i = 0; i < tex.Count(); ++i)
    tex[i].Click = [this, i] { tex_Click(i); };
  std::vector<platform::PictureBox *> swatches;
  for (int i = 0; i < tex.Count(); ++i)
    swatches.push_back(&tex[i]);
  texKeys = std::make_unique<platform::PictureGroup>(swatches, [](int) { return true; });
  texKeys->SetAccessibleName(QStringLiteral("色ともよう"));
  KIRIKAE.Click = [this] { KIRIKAE_Click(); };
  BASE_OBJ.Click = [this] { BASE_OBJ_Click(); };
  BG_White.Click = [this] { BG_White_Click(); };
  SUIHEI.Click = [this] { SUIHEI_Click(); };
  WAKU.Click = [this] { WAKU_Click(); };
  XYZdraw.Click = [this] { XYZdraw_Click(); };
  CT.Click = [this] { CT_Click(); };
  M_TENKAI.Click = [this] { M_TENKAI_Click(); };
  prepre.Click = [this] { prepre_Click(); };
  menu1.Click = [this] { menu1_Click(); };
  hardcopy.Click = [this] { hardcopy_Click(); };
  EYE_PRINT.Click = [this] { EYE_PRINT_Click(); };
  join_pr.Click = [this] { join_pr_Click(); };
  PR_MENU.Click = [this] { PR_MENU_Click(); };
  GS.Click = [this] { GS_Click(); };
  GSAVE.Click = [this] { GSAVE_Click(); };
  PIC_CLIP_COPY.Click = [this] { PIC_CLIP_COPY_Click(); };
  TEN_BMPON.Click = [this] { TEN_BMPON_Click(); };
  anime_play.Click = [this] { anime_play_Click(); };
  anime_make.Click = [this] { anime_make_Click(); };
  medit.MouseDown = [this](int b, int s, float x, float y) { medit_MouseDown(b, s, x, y); };
  medit.MouseMove = [this](int b, int s, float x, float y) { medit_MouseMove(b, s, x, y); };
  medit.MouseUp = [this](int b, int s, float x, float y) { medit_MouseUp(b, s, x, y); };
  medit.Click = [this] { medit_Click(); };
  medit.DblClick = [this] { medit_DblClick(); };
  medit.KeyDown = [this](int &k, int s) { medit_KeyDown(k, s); };
  medit.OLEDragDrop = [this](const QStringList &f, int b, int s, float x, float y) {
    medit_OLEDragDrop(f, b, s, x, y);
  };
}

Model::~Model() {
  if (ModelViewPicture() == &view_)
    SetModelViewPicture(nullptr);
}

void Model::Form_Load() {
  medit.SetBackColor(BackColour);
  medit.SetOLEDropEnabled(true);
  SetModelViewPicture(&view_);
  animebtn.SetEnabled(AnimationFlags.Present != 0);
  anime_play.SetEnabled(AnimationFlags.Present != 0);
  // A join still waiting for its partner outlives a closed window; its red button is what tells
  // the user that the next face clicked completes the join.
  if (JoinState == kJoinWaiting)
    Command6.SetBackColor(platform::RGB(255, 0, 0));
  ShowKeptViewSwitches(*this);
}

void Model::Form_Unload(int &) {
  if (ModelViewPicture() == &view_)
    SetModelViewPicture(nullptr);
}

void Model::SetLocked(bool on) {
  locked_ = on;
  SetEnabled(!on);
  for (platform::CommandButton *b : {&a_up, &a_down, &a_left, &a_right})
    b->SetEnabled(!on);
}

void Model::Form_Resize() {
  if (resizing_)
    return;
  resizing_ = true;
  if (JobRunning != 1 && EditState == 0 && DisplayMode == 2) {
    // A drawing with patterns was under way: back to plain faces, normal pointers.
    DisplayMode = 1;
    ApplyEditModePen();
    SetBusyState(0);
  }
  ModelClickState = 0;
  const ModelWindowSize size = ModelSizeRule(Width(), Height(), rememberedW_, rememberedH_);
  if (size.w != Width() || size.h != Height())
    Move(Left(), Top(), size.w, size.h);
  rememberedW_ = Width();
  rememberedH_ = Height();
  // The view fills the window's inside less the margin.
  const int viewW = std::max(ClientWidthPx() - kViewMarginX, 1);
  const int viewH = std::max(ClientHeightPx() - kViewMarginY, 1);
  medit.Move(kViewLeft, kViewTop, platform::PixelsToTwips(viewW), platform::PixelsToTwips(viewH));
  const int paletteTop = medit.Top() + medit.Height() + platform::PixelsToTwips(4);
  Command12.SetTop(paletteTop);
  for (int i = 0; i < tex.Count(); ++i)
    tex[i].SetTop(paletteTop);
  resizing_ = false;
  DrawModelView();
}

void Model::Form_Activate() { UpdateCaption(*this); }
void Model::Form_Paint() { NoteModelWindowRepaint(); }
void Model::Form_DblClick() { NextColourScheme(); }
void Model::Form_MouseDown(int, int, float, float) { NetViewCommand = 255; }

void Model::a_up_Click() { TurnByAngleButton(*this, kAngleUp); }
void Model::a_down_Click() { TurnByAngleButton(*this, kAngleDown); }
void Model::a_left_Click() { TurnByAngleButton(*this, kAngleLeft); }
void Model::a_right_Click() { TurnByAngleButton(*this, kAngleRight); }
void Model::Command7_Click() { NudgeByButton(kNudgeUp); }
void Model::Command8_Click() { NudgeByButton(kNudgeDown); }
void Model::Command9_Click() { NudgeByButton(kNudgeLeft); }
void Model::Command10_Click() { NudgeByButton(kNudgeRight); }
void Model::Command2_Click() { SetPresetAngle(0, 0); }
void Model::Command3_Click() { SetPresetAngle(90, 0); }
void Model::Command4_Click() { SetPresetAngle(0, 270); }
void Model::Vbar_Change() { ChangeZoomFromBar(*this); }
void Model::Check1_Click() { ChangeZoomFromBox(*this); }
void Model::Command11_Click() { ResetViewAndSettings(*this); }
void Model::Command6_Click() { StartOrCancelJoin(*this); }
void Model::Command5_Click() { DetachSelectedPart(); }
void Model::Command1_Click() { OpenPrintMenu(*this); }
void Model::animebtn_Click() { PlayOrStopAnimation(true); }
void Model::KIRIKAE_Click() { NetViewCommand = 255; }
void Model::BASE_OBJ_Click() { SelectNextBasePart(); }
void Model::BG_White_Click() { CycleBackgroundColour(); }
void Model::SUIHEI_Click() { ToggleBalanceTest(*this); }
void Model::WAKU_Click() { ToggleFrameLines(*this); }
void Model::XYZdraw_Click() { ToggleCoordinates(*this); }
void Model::CT_Click() { ToggleSection(*this); }
void Model::M_TENKAI_Click() { ShowSelectedPartNet(); }
void Model::prepre_Click() {
  ClearPreview();
  SetFocus();
}
void Model::menu1_Click() { NetViewCommand = 255; }
void Model::GS_Click() { NetViewCommand = 255; }
void Model::TEN_BMPON_Click() { ShowSettingsWindow(); }
void Model::anime_play_Click() { PlayOrStopAnimation(false); }
void Model::anime_make_Click() { TheANIME().Show(); }

Model &TheModel() { return platform::The<Model>(); }

Model *LoadedModelWindow() {
  auto &holder = platform::Holder<Model>();
  return holder.IsLoaded() ? holder.Peek() : nullptr;
}

void UnloadModelWindow() {
  if (Model *m = LoadedModelWindow())
    m->Unload();
}

bool ModelWindowShown() {
  Model *m = LoadedModelWindow();
  return m && m->Visible();
}

// Every loader shows the window for the model it has just put in place, so the caption is brought
// up to date here too: a window that already has the keyboard (a package dropped on it through a
// drag that leaves it active) runs no activation that would name the new model.
void ShowModelWindow() {
  Model &m = TheModel();
  NameTheModelInTheCaption(m);
  m.Show();
}

void ShowModelWindowDrawn() {
  const bool wasHidden = LoadedModelWindow() && !ModelWindowShown();
  ShowModelWindow();
  if (wasHidden)
    DrawModelView();
}

void HideModelWindow() {
  if (Model *m = LoadedModelWindow())
    m->Hide();
}

void FocusModelWindow() {
  if (ModelWindowShown())
    LoadedModelWindow()->SetFocus();
}

void RefreshModelPicture() {
  if (Model *m = LoadedModelWindow())
    m->medit.Refresh();
}

void SetModelViewPicturePen(int fillStyle, int32_t colour) {
  if (Model *m = LoadedModelWindow()) {
    m->medit.SetFillStyle(fillStyle);
    m->medit.SetForeColor(colour);
  }
}

void SetModelViewBackColour(int32_t colour) {
  if (Model *m = LoadedModelWindow())
    m->medit.SetBackColor(colour);
}
