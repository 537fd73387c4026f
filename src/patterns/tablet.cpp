/*
 * Lets the user paint a pattern for one face and stores it in the pattern list. Mouse presses and
 * moves on P2 draw filled boxes into its image, or make one flood fill, with the colour, width and
 * fill mode kept in globals. OK runs StorePainting, which saves the image, registers it in a slot
 * and writes that slot's pattern number to the face. The target globals must be set before OK is
 * pressed, since a missing solid or face is refused.
 */
#include "patterns/tablet.h"

#include <cmath>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "patterns/face_colours.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/picz.h"
#include "patterns/texwin.h"
#include "patterns/user_pictures.h"
#include "platform/dialogs.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

int32_t TabletDrawColour = -1;
int16_t PenDown = 0, PenLastX = 0, PenLastY = 0;
int16_t TabletSolid = 0, TabletFace = -1;
int16_t TabletOriginX = 0, TabletOriginY = 0;
QString TabletPatternFile;

namespace {

constexpr int32_t kColourBoxes[16] = {
    platform::RGB(255, 255, 255), platform::RGB(255, 0, 0),     platform::RGB(255, 128, 0),
    platform::RGB(255, 255, 0),   platform::RGB(0, 255, 0),     platform::RGB(0, 255, 255),
    platform::RGB(0, 0, 255),     platform::RGB(128, 128, 128), platform::RGB(32, 0, 0),
    platform::RGB(0, 0, 128),     platform::RGB(0, 128, 128),   platform::RGB(0, 128, 0),
    platform::RGB(128, 128, 0),   platform::RGB(128, 64, 0),    platform::RGB(192, 0, 0),
    platform::RGB(192, 192, 192)};
constexpr int32_t kStrokeForSystemColour = platform::RGB(32, 0, 0);
constexpr int32_t kChosenPen = platform::RGB(192, 255, 192);
constexpr int32_t kFillOn = platform::RGB(128, 255, 128);
constexpr int32_t kFillOff = platform::RGB(224, 255, 255);
constexpr int32_t kSystemTextShown = 0; // the window-text colour as the sample lines show it

// Strokes take this colour, while the sample lines and the flood fill take the one set in COL_SET.
// A negative drawing colour therefore strokes with RGB(32, 0, 0) but shows and fills as 0.
int32_t StrokeColour() { return TabletDrawColour < 0 ? kStrokeForSystemColour : TabletDrawColour; }

} // namespace

Tablet::Tablet() {
  SetCaption(QStringLiteral("もようを描く"));
  SetBackColor(platform::RGB(160, 176, 160));
  SetScaleMode(3);
  SetBorderStyle(1);
  // First shown beside the main window.
  Move(TheForm1().Left() + TheForm1().Width(), TheForm1().Top(), 6120, 4920);
  P2.Move(120, 120, 3840, 3315);
  P2.SetBackColor(0);
  for (int i = 0; i < 16; ++i) {
    COL[i].Move(4140 + (i % 4) * 420, 120 + (i / 4) * 420, 360, 360);
    COL[i].SetBorderStyle(1);
    COL[i].SetBackColor(kColourBoxes[i]);
  }
  for (int i = 0; i < 5; ++i) {
    const int top = 1860 + i * 330;
    Pen[i].Move(4140, top, 1620, 300);
    Pen[i].SetBackColor(i == 0 ? kChosenPen : platform::kWhite);
    // The sample line is as tall as the pen is wide and is centred in its 300-twip box. At 15
    // twips to a pixel the 8-pixel pen gives 120, so its line starts 90 below the box's top.
    const int h = platform::PixelsToTwips(kTabletPenWidths[i]);
    L[i].Move(4260, top + 150 - h / 2, 1380, h);
    L[i].SetBackStyle(1);
    L[i].SetCaption(QString());
  }
  Command1.SetCaption(QStringLiteral("色を作る"));
  Command2.SetCaption(QStringLiteral("ぬりつぶす"));
  Command3.SetCaption(QStringLiteral("OK"));
  Command4.SetCaption(QStringLiteral("キャンセル"));
  Command4.SetCancel(true);
  Command1.Move(4140, 3560, 1620, 390);
  Command2.Move(4140, 4020, 1620, 390);
  Command2.SetBackColor(TabletFillMode == 1 ? kFillOn : kFillOff);
  Command3.Move(120, 3600, 1500, 450);
  Command4.Move(1740, 3600, 1500, 450);
  COL_SET(TabletDrawColour);

  for (int i = 0; i < 16; ++i)
    COL[i].Click = [this, i] { COL_Click(i); };
  for (int i = 0; i < 5; ++i) {
    Pen[i].Click = [this, i] { Pen_Click(i); };
    L[i].Click = [this, i] { Pen_Click(i); }; // the sample line lies over its pen box
  }
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  P2.MouseDown = [this](int b, int s, float x, float y) { P2_MouseDown(b, s, x, y); };
  P2.MouseMove = [this](int b, int s, float x, float y) { P2_MouseMove(b, s, x, y); };
  P2.MouseUp = [this](int b, int s, float x, float y) { P2_MouseUp(b, s, x, y); };
}

void Tablet::COL_SET(int32_t colour) {
  TabletDrawColour = colour;
  P2.SetForeColor(colour < 0 ? kSystemTextShown : colour);
  P2.SetFillColor(colour < 0 ? kSystemTextShown : colour);
  for (int i = 0; i < 5; ++i)
    L[i].SetBackColor(colour < 0 ? kSystemTextShown : colour);
}

void Tablet::Form_Paint() { COL_SET(TabletDrawColour); }

void Tablet::Form_Unload(int &) {
  P2.SetPicture(QImage());
  P2.Cls();
}

void Tablet::COL_Click(int index) { COL_SET(kColourBoxes[index]); }

void Tablet::Pen_Click(int index) {
  for (int i = 0; i < 5; ++i)
    Pen[i].SetBackColor(i == index ? kChosenPen : platform::kWhite);
  TabletPenWidth = static_cast<int16_t>(kTabletPenWidths[index]);
}

void Tablet::Command1_Click() {
  int colour = TabletDrawColour < 0 ? 0 : TabletDrawColour;
  if (platform::ShowColorDialog(colour))
    COL_SET(colour);
}

void Tablet::Command2_Click() {
  TabletFillMode = TabletFillMode == 1 ? 0 : 1;
  Command2.SetBackColor(TabletFillMode == 1 ? kFillOn : kFillOff);
}

void Tablet::P2_MouseDown(int button, int, float x, float y) {
  if (button == platform::kRightButton) {
    COL_SET(P2.Point(x, y));
    return;
  }
  // Fill mode lasts for one click: it is switched off here, and PenDown is set to 0 so that
  // dragging on after the fill draws nothing.
  if (TabletFillMode == 1) {
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    P2.SetFillStyle(platform::kFillSolid);
    // The fill spreads from the clicked pixel over the joined area of that pixel's colour. The
    // fill style is solid just for this call.
    P2.FloodFill(px, py, P2.GetPixel(px, py), platform::FloodMode::Surface);
    P2.SetFillStyle(platform::kFillTransparent);
    TabletFillMode = 0;
    PenDown = 0;
    Command2.SetBackColor(kFillOff);
    return;
  }
  const int w = TabletPenWidth;
  PenLastX = static_cast<int16_t>(std::floor(x));
  PenLastY = static_cast<int16_t>(std::floor(y));
  PenDown = 1;
  // Both corners belong to the box, hence the - 1: a 5-pixel pen pressed at 10, 20 covers 10 to 14
  // and 20 to 24.
  P2.Line(x, y, x + w - 1, y + w - 1, StrokeColour(), platform::LineKind::FilledBox);
}

void Tablet::P2_MouseMove(int, int, float x, float y) {
  if (PenDown == 0)
    return;
  const int w = TabletPenWidth;
  // One box spans from the last position to the new one plus the pen: going from 10, 10 to 12, 11
  // with width 3 fills 10 to 14 across and 10 to 13 down.
  P2.Line(PenLastX, PenLastY, x + w - 1, y + w - 1, StrokeColour(), platform::LineKind::FilledBox);
  PenLastX = static_cast<int16_t>(std::floor(x));
  PenLastY = static_cast<int16_t>(std::floor(y));
}

void Tablet::P2_MouseUp(int, int, float, float) { PenDown = 0; }

void Tablet::StorePainting() {
  if (!IsRegisteredSlot(TabletSolid) || TabletFace < 0 ||
      TabletFace >= SolidTable(TabletSolid, kRowFaceCount)) {
    ShowGuide(kGuideCancelled); // the solid or face painted on is gone
    return;
  }
  // GetFaceAttr and SetFaceAttr are not told the solid; they work on CurrentSolid, which must be
  // set before them.
  CurrentSolid = TabletSolid;
  const int16_t patternNo = GetFaceAttr(TabletFace, kAttrPattern);
  ToolPictureSlot chosen;
  if (!ChooseToolPictureSlot(patternNo, TabletPatternFile, QString::fromLatin1(kPaintingPrefix),
                             chosen)) {
    platform::MsgBox(QStringLiteral("これ以上は登録できません"));
    return;
  }
  const QString path =
      SaveToolPicture(P2.Image(), QString::fromLatin1(kPaintingPrefix), chosen.fileNo);
  // Saving comes before registering, so a failed save leaves the face and its list entry as they
  // were.
  if (path.isEmpty()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  RegisterUserPicture(chosen.slot, path);
  CurrentSolid = TabletSolid;
  // Slots count from 0 and pattern numbers from 1, with 0 for no pattern: slot 12 is stored as 13.
  SetFaceAttr(TabletFace, kAttrPattern, static_cast<int16_t>(chosen.slot + 1));
  SetFaceAttr(TabletFace, kAttrGreenBlue, 0);
  SetFaceAttr(TabletFace, kAttrRed, 0);
  // The painting starts at the area's origin, so the template's shift is taken back: a shift of 30
  // becomes an offset of -30.
  SetFaceAttr(TabletFace, kAttrPatternDX, static_cast<int16_t>(-TabletOriginX));
  SetFaceAttr(TabletFace, kAttrPatternDY, static_cast<int16_t>(-TabletOriginY));
  SetFaceAttr(TabletFace, kAttrSinglePicture, 0);
  ModelChanged = 1;
  LassoActive = 0;
  P2.SetPicture(QImage());
  P2.Cls();
  Hide();
  // PatternPage is set before the bar, so that the menu's bar1_Change finds them equal and returns
  // without loading the page.
  PatternPage = kFirstToolPictureSlot / kThumbsPerPage;
  TheTexWin().bar1.SetValue(PatternPage);
  DisplayMode = 2;
  ApplyEditModePen();
  platform::DoEvents();
  DrawModelView();
  RefreshEditCanvas(-1);
  DisplayMode = 1;
}

void Tablet::Command3_Click() { StorePainting(); }

void Tablet::Command4_Click() {
  P2.SetPicture(QImage());
  P2.Cls();
  Hide();
}
