#include "patterns/ttest.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "patterns/face_template.h"
#include "patterns/pattern_picture.h"
#include "patterns/pattern_windows.h"
#include "patterns/texwin.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"
#include "ui/guide_speech.h"
#include "ui/messages.h"

int16_t DragLastX = 0, DragLastY = 0;

namespace {

// The window's place at its last close (kept across unloading).
int g_rememberedLeft = 0, g_rememberedTop = 0;

int16_t R16(double v) { return static_cast<int16_t>(platform::RoundHalfEven(v)); }

// Attribute `attr` of the selected face of the solid selected in the main window's list.
int16_t SelectedFaceAttr(int attr) {
  CurrentSolid = static_cast<int16_t>(SelectedSolidSlot());
  return GetFaceAttr(PreviewSelectedFace, attr);
}
void SetSelectedFaceAttr(int attr, int16_t value) {
  CurrentSolid = static_cast<int16_t>(SelectedSolidSlot());
  SetFaceAttr(PreviewSelectedFace, attr, value);
}

void CopyToClipboard(const QString &box) {
  platform::ClipboardClear();
  platform::ClipboardSetPicture(PatternTargetSurface(kTargetPreviewWindow).Image());
  platform::MsgBox(box);
}

} // namespace

void RedrawFacePreview() {
  PatternTarget = kTargetPreviewWindow;
  PrepareFaceForPattern();
  ApplyFacePattern();
  Thettest().ShowTemplate();
}

void PreviewFaceWithPattern(int16_t patternNo) {
  const int16_t own = SelectedFaceAttr(kAttrPattern);
  SetSelectedFaceAttr(kAttrPattern, patternNo);
  RedrawFacePreview();
  SetSelectedFaceAttr(kAttrPattern, own);
}

ttest::ttest() {
  SetCaption(QStringLiteral("確認 右クリック(Copy)"));
  SetBackColor(0);
  SetKeyPreview(true);
  Picture1.SetBorderStyle(0);
  Picture1.SetBackColor(0);
  Picture1.SetTabStop(true);
  Picture1.SetAccessibleName(QStringLiteral("もようの位置調整"));
  Picture1.MouseDown = [this](int b, int s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
  Picture1.MouseMove = [this](int b, int s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
  Picture1.DblClick = [this] { Picture1_DblClick(); };
}

void ttest::Form_Load() {
  Picture1.Cls();
  Move(g_rememberedLeft, g_rememberedTop, Width(), Height());
}

void ttest::Form_QueryUnload(int &, int unloadMode) {
  if (unloadMode != platform::kCloseBox)
    return;
  HidePatternWindows();
  g_rememberedLeft = Left();
  g_rememberedTop = Top();
}

// The pattern menu, when it is loaded: the position window is worked from it by keys.
platform::Form *ttest::KeyPartner() {
  return platform::IsLoaded<TexWin>() ? &TheTexWin() : nullptr;
}

int ttest::TitleWidth() const {
  // The title bar's own font is the window system's; the window's font with a bold face and a
  // margin stands in for it, with room for the window's icon and its three title buttons.
  constexpr int kTitleBarButtonsPixels = 96;
  QFont font = QApplication::font();
  font.setBold(true);
  const int text = QFontMetrics(font).horizontalAdvance(Caption()) * 5 / 4;
  return platform::PixelsToTwips(text + kTitleBarButtonsPixels);
}

void ttest::ShowTemplate() {
  const QImage &image = PatternTargetSurface(kTargetPreviewWindow).Image();
  const int w = platform::PixelsToTwips(image.width()), h = platform::PixelsToTwips(image.height());
  Picture1.Move(0, 0, w, h);
  Picture1.Image() = image.copy();
  Picture1.Changed();
  // The window is as wide as its title needs, however narrow the template.
  if (titleWidth_ == 0)
    titleWidth_ = TitleWidth();
  Move(Left(), Top(), std::max(Width() - ScaleWidth() + w, titleWidth_),
       Height() - ScaleHeight() + h);
}

void ttest::MovePattern(int dx, int dy) {
  const int x = SelectedFaceAttr(kAttrPatternDX) + dx;
  const int y = SelectedFaceAttr(kAttrPatternDY) + dy;
  if (PreviewPatternNo == 0)
    return;
  if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX)
    return; // the offset cannot grow past what a face record holds
  SetSelectedFaceAttr(kAttrPatternDX, static_cast<int16_t>(x));
  SetSelectedFaceAttr(kAttrPatternDY, static_cast<int16_t>(y));
  PreviewFaceWithPattern(PreviewPatternNo);
  const int innerWidth = PatternTargetSurface(kTargetPreviewWindow).ScaleWidth();
  PatternOffsetX = R16(innerWidth / 2.0 + x);
  PatternOffsetY = static_cast<int16_t>(y);
  ShowGuide(kGuidePatternPosition);
}

void ttest::Form_KeyDown(int &keyCode, int) {
  switch (keyCode) {
  case platform::kKeyLeft:
    MovePattern(-1, 0);
    break;
  case platform::kKeyRight:
    MovePattern(1, 0);
    break;
  case platform::kKeyUp:
    MovePattern(0, -1);
    break;
  case platform::kKeyDown:
    MovePattern(0, 1);
    break;
  default:
    return;
  }
  // Every arrow is answered: where the shown offset rounds to the number it showed before (an
  // odd inner width moves it every second step), the guide is said again as it stands.
  HearGuideAgain();
}

void ttest::Picture1_MouseDown(int button, int, float x, float y) {
  if (button == platform::kRightButton) {
    CopyToClipboard(QStringLiteral("クリップボードにコピーしました"));
    return;
  }
  DragLastX = static_cast<int16_t>(std::floor(x));
  DragLastY = static_cast<int16_t>(std::floor(y));
}

void ttest::Picture1_MouseMove(int button, int, float x, float y) {
  if (button == 0 || button == platform::kRightButton)
    return;
  const platform::Surface &s = PatternTargetSurface(kTargetPreviewWindow);
  if (x < 0 || x > s.ScaleWidth() || y < 0 || y > s.ScaleHeight())
    return;
  const int dx = R16(x - DragLastX), dy = R16(y - DragLastY);
  DragLastX = R16(x);
  DragLastY = R16(y);
  MovePattern(dx, dy);
}

void ttest::Picture1_DblClick() {
  SetSelectedFaceAttr(kAttrSinglePicture, SelectedFaceAttr(kAttrSinglePicture) == 0 ? 1 : 0);
  if (PreviewPatternNo != 0)
    PreviewFaceWithPattern(PreviewPatternNo);
}
