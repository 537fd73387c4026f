/*
 * Builds the main window and routes its buttons, menus and canvas events to the editor's
 * functions. The constructor places the controls, settles their captions and pictures, then
 * connects the handlers, with ConnectMenuCommands and ConnectFileCommands called for further ones.
 * Form_Load links the canvas to the model view through canvasTarget_, and unloading or destroying
 * the window takes that link back. Starting or abandoning a shape is handled here, with EditState
 * deciding which of the two the new-shape button does.
 */
#include "editor/form1.h"

#include <QImage>
#include <algorithm>
#include <vector>

#include "app/quit.h"
#include "app/touroku.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/atsusa.h"
#include "editor/canvas.h"
#include "editor/canvas_keys.h"
#include "editor/editor_state.h"
#include "editor/fine_deform.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/outline_editor.h"
#include "editor/preview.h"
#include "editor/ready_made_shapes.h"
#include "editor/size_dialog.h"
#include "editor/solid_list.h"
#include "editor/tool_windows.h"
#include "geometry/solid_build.h"
#include "nets/dxf_export.h"
#include "nets/net_page.h"
#include "patterns/face_tools.h"
#include "patterns/pattern_windows.h"
#include "platform/dialogs.h"
#include "ui/messages.h"
#include "view/animation.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/preview_window.h"
#include "view/small_buttons.h"

namespace {

// Positions are in twips, like the window size. The caption is applied only when the control is a
// command button; for another control it is ignored.
void Place(platform::Control &c, const QString &caption, int left, int top, int width, int height) {
  c.Move(left, top, width, height);
  if (auto *b = dynamic_cast<platform::CommandButton *>(&c))
    b->SetCaption(caption);
}

} // namespace

Form1::Form1() {
  SetCaption(QStringLiteral("KIREVO Professional"));
  SetKeyPreview(true);
  const QString angle = QStringLiteral("アングル変更");
  Place(OBJHIDARI, angle, 240, 269, 255, 975);
  Place(OBJUE, angle, 480, 269, 495, 255);
  Place(PBJMIGI, angle, 960, 269, 255, 975);
  Place(OBJSITA, angle, 480, 986, 495, 255);
  Place(Command3, QStringLiteral("アングル真横"), 495, 508, 480, 493);
  Place(me1, QStringLiteral("モデル一覧を表示(選んでみよう)"), 240, 1359, 975, 635);
  Place(me3, QStringLiteral("図面作成(図面を印刷しよう)"), 240, 1971, 495, 495);
  Place(Command15, QStringLiteral("モデルの保存"), 720, 1971, 495, 495);
  Place(Command1, QStringLiteral("新規作成(何か作ろう)"), 240, 2584, 975, 597);
  Place(Command6, QStringLiteral("Dravex 円を描く"), 240, 3166, 450, 375);
  Place(Command9, QStringLiteral("Dravex 小さい円"), 555, 3166, 324, 375);
  Place(Command14, QStringLiteral("Dravex 四角"), 870, 3166, 324, 375);
  Place(Command16, QStringLiteral("Dravex 軸受けを描く"), 240, 3510, 495, 358);
  Place(Command17, QStringLiteral("Dravex 小さい軸受け"), 720, 3510, 480, 344);
  Place(Command2, QStringLiteral("厚さ(奥行き)変更"), 240, 3928, 975, 568);
  Place(Command4, QStringLiteral("大きさ変更"), 240, 4481, 975, 568);
  Place(Command5, QStringLiteral("角度(ひねり)"), 240, 5018, 975, 568);
  Place(Command7, QStringLiteral("細かく変形"), 240, 5571, 975, 568);
  Place(Command8, QStringLiteral("絵を描く(らくがきしよう)"), 240, 6273, 960, 493);
  Place(Command11, QStringLiteral("線で表示"), 1560, 5272, 975, 836);
  Place(Command12, QStringLiteral("面で表示(推奨)"), 2640, 5272, 975, 836);
  Place(Command13, QStringLiteral("もようを描く(確認用)"), 3720, 5272, 975, 836);
  Place(Command10, QStringLiteral("１つ操作を戻す"), 4800, 5272, 975, 836);
  // The angle buttons show arrows, the ready-made shape buttons the shapes they draw, and the
  // print button, peach, a printer. Every other caption gets a size at which it fits whole, or
  // where it fits at no legible size, its button shows a picture instead (pictures are drawn
  // when the window is first shown).
  OBJHIDARI.SetPicture(ArrowPicture(ArrowWay::kLeft, OBJHIDARI, kTurnArrowColour));
  OBJUE.SetPicture(ArrowPicture(ArrowWay::kUp, OBJUE, kTurnArrowColour));
  PBJMIGI.SetPicture(ArrowPicture(ArrowWay::kRight, PBJMIGI, kTurnArrowColour));
  OBJSITA.SetPicture(ArrowPicture(ArrowWay::kDown, OBJSITA, kTurnArrowColour));
  NameArrowButton(OBJHIDARI, ArrowWay::kLeft);
  NameArrowButton(OBJUE, ArrowWay::kUp);
  NameArrowButton(PBJMIGI, ArrowWay::kRight);
  NameArrowButton(OBJSITA, ArrowWay::kDown);
  me3.SetBackColor(kPrintButtonColour);
  // The picture is passed as a function, so the room is measured when it is drawn and not while
  // the window is still being built.
  me3.SetPicture([this] { return DrawButtonPicture(ButtonPicture::kPrinter, PictureRoom(me3)); });
  const struct {
    platform::CommandButton &button;
    int16_t shape;
    double scale; // the small shapes are drawn smaller than their large ones
  } shapes[] = {{Command6, kHelperCircle, 1},
                {Command9, kHelperSmallCircle, 0.6},
                {Command14, kHelperSquare, 0.9},
                {Command16, kHelperBearing, 1},
                {Command17, kHelperSmallBearing, 0.7}};
  // The lambdas outlive the local table, so shape and scale are copied into them. The button is
  // captured by reference, which stays valid because it refers to the window's own member and not
  // to the table row.
  for (const auto &s : shapes)
    s.button.SetPicture([&button = s.button, shape = s.shape, scale = s.scale] {
      return OutlinePicture(HelperShapePoints(shape), PictureRoom(button), scale);
    });
  GivePictures({{me1, ButtonPicture::kModelList},
                {Command15, ButtonPicture::kSave},
                {Command1, ButtonPicture::kNew},
                {Command3, ButtonPicture::kSideView},
                {Command2, ButtonPicture::kThickness},
                {Command4, ButtonPicture::kSize},
                {Command5, ButtonPicture::kTwist},
                {Command7, ButtonPicture::kFineDeform},
                {Command8, ButtonPicture::kPaint},
                {Command11, ButtonPicture::kLines},
                {Command12, ButtonPicture::kFaces},
                {Command13, ButtonPicture::kPatterns},
                {Command10, ButtonPicture::kUndo}},
               platform::CommandButton::FittedPicture::kInPlaceOfCaption);
  // Runs after the buttons have their captions, sizes and substitute pictures, since the fitting
  // depends on them.
  FitButtonCaptions(*this);
  olist.Move(1530, 239, 855, 3480);
  olist.SetAccessibleName(QStringLiteral("立体の一覧"));
  Picture4.Move(2430, 329, 3375, 3390);
  // The canvas is reached by Tab, and a click on it leaves the keyboard where it was, so that the
  // arrows go on turning the preview for the mouse's user.
  Picture4.SetTabStop(true);
  Picture4.SetClickTakesFocus(false);
  Picture4.SetAccessibleName(QStringLiteral("形を描くキャンバス"));
  Label1.Move(1515, 3825, 4290, 1320);
  logo.Move(5160, 4440, 630, 630);
  DrawProgramLogo(logo);
  Move(0, 0, kWidth, kHeight);

  // The numbers 37 to 40 are the Windows virtual-key codes of the left, up, right and down arrows,
  // matching the arrow shown on each button.
  OBJHIDARI.Click = [] { TurnPreview(37); };
  OBJUE.Click = [] { TurnPreview(38); };
  PBJMIGI.Click = [] { TurnPreview(39); };
  OBJSITA.Click = [] { TurnPreview(40); };
  Command3.Click = [] { ResetPreviewAngles(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [] { OpenThicknessDialog(); };
  Command4.Click = [] { OpenSizeDialog(); };
  Command5.Click = [] { OpenTwistDialog(); };
  Command7.Click = [] { ToggleFineDeform(); };
  // ToggleFineMoveMode changes the mode without touching the tick, so the tick is brought up to
  // date when the menu opens.
  makemode.Click = [] { ShowFineMoveTick(); };
  mmodechange.Click = [] { ToggleFineMoveMode(); };
  Command8.Click = [] { PaintPickedFace(); };
  Command11.Click = [] { ShowAsLines(); };
  Command12.Click = [] { ShowAsFaces(); };
  Command13.Click = [] { ShowWithPatterns(); };
  BG_White.Click = [] { CycleCanvasBackground(); };
  COLOR_SET.Click = [] { ColourPickedFace(); };
  mo_menu2022.Click = [] { PatternPickedFace(); };
  obj_copy.Click = [] { CopySelectedSolid(); };
  obj_rename.Click = [] { RenameSelectedSolid(); };
  obj_kill.Click = [] { DeleteSelectedSolid(); };
  olist.Click = [] { SolidListClick(); };
  // These shape constants must agree with the picture table above, or a button would show one
  // shape and draw another.
  Command6.Click = [] { DrawHelperShape(kHelperCircle); };
  Command9.Click = [] { DrawHelperShape(kHelperSmallCircle); };
  Command14.Click = [] { DrawHelperShape(kHelperSquare); };
  Command16.Click = [] { DrawHelperShape(kHelperBearing); };
  Command17.Click = [] { DrawHelperShape(kHelperSmallBearing); };
  ConnectMenuCommands();
  programend.Click = [] { QuitProgram(); };

  // A click is the left button's: releasing the right button (for instance after the stop
  // question) must not start a new shape.
  Picture4.MouseDown = [this](int b, int s, float x, float y) {
    // Click carries no button number, so the press is remembered here for the Click handler below.
    // It is stored before CanvasMouseDown runs, so it is already set if that call opens a
    // question.
    lastCanvasButton_ = b;
    CanvasMouseDown(b, s, x, y);
  };
  Picture4.MouseMove = [](int b, int s, float x, float y) { CanvasMouseMove(b, s, x, y); };
  Picture4.MouseUp = [](int b, int s, float x, float y) { CanvasMouseUp(b, s, x, y); };
  Picture4.Click = [this] {
    if (lastCanvasButton_ == platform::kLeftButton)
      CanvasClick();
  };
  Picture4.DblClick = [] { CanvasDblClick(); };
  Picture4.KeyDown = [](int &keyCode, int shift) { CanvasKeyDown(keyCode, shift); };
  Picture4.GotFocus = [] { ShowCanvasCursor(); };
  ConnectFileCommands();
}

// Gives other editor code access to the window's controls; fine deformation uses it to set the
// menu tick.
Form1 &TheForm1() { return platform::The<Form1>(); }

void Form1::Form_Load() {
  // The list box shows the store's solid list instead of keeping its own, so solids are added and
  // removed in the store.
  olist.Mirror(SolidList());
  ConnectViews();
  Picture4.SetBackColor(BackColour);
  ApplyEditModePen();
}

// The window's activation ends a running net browse; its close box is the program's quit, which
// keeps the window when the user stays.
void Form1::Form_Activate() { MainWindowActivated(); }

void Form1::Form_Paint() { RefreshEditCanvas(-1); }

void Form1::Form_Unload(int &cancel) {
  MainWindowUnloading(cancel);
  // A non-zero cancel means the window stays open, and the canvas must then remain linked or the
  // preview could no longer be painted on it.
  if (cancel == 0)
    UnlinkEditorFromModelView(canvasTarget_);
}

// Covers a window destroyed without an unload that went through. After a completed unload this is
// a second call for the same canvas, so UnlinkEditorFromModelView has to accept that. The target
// is a member and still exists while this body runs.
Form1::~Form1() { UnlinkEditorFromModelView(canvasTarget_); }

// Starts a new shape, or offers to stop the one in progress. Nothing happens while the canvas is
// busy.
void Form1::Command1_Click() {
  if (CanvasBusy())
    return;
  StopAnimation();
  // Tested before any state changes, so a full list leaves the current work as it is.
  if (olist.ListCount() >= MaxSolids) {
    ShowMessage(kMsgNoFreeSlot);
    return;
  }
  // A shape is in progress. Whatever the answer, the method returns without starting another, so
  // after a yes a second click is needed for a new shape.
  if (EditState != 0) {
    ShowGuide(kGuideStopWork);
    if (platform::MsgBox(QStringLiteral("作るのをやめますか？"), platform::kYesNo) ==
        platform::kYes) {
      // The state and step are set back before the canvas is cleared, so that code run by the
      // clearing already finds no drawing in progress.
      EditState = 0;
      DrawStep = 0;
      ClearCanvas();
      ShowGuide(kGuideWorkStopped);
      EndFineDeform();
    } else {
      ShowGuide(kGuideGoOn);
    }
    return;
  }
  // Fine deformation is ended before the new outline begins, so that canvas events are not meant
  // for two modes at once.
  EndFineDeform();
  StartNewShape();
  ModelChanged = 1;
  HidePatternWindows();
}
