// What forms and controls share: twips and pixels, the screen as the program sees it, colours in
// Qt's form, the mouse pointers, button and shift masks, key codes, and the event pump.
#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/colour.h"
#include "platform/list_entries.h"

class QWidget;
class QTimer;
class QKeyEvent;
class QMenu;
class QMainWindow;
class QEvent;
class QImage;

namespace platform {

constexpr int kTwipsPerPixel = 15;

// The toolkit's colour value is platform::RGB, and its conversions to and from Qt's colours
// are beside it (platform/colour.h).

// Twips to whole pixels (rounded to nearest, halves to even) and back.
int TwipsToPixels(int twips);
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

enum MousePointerShape : int {
  kDefaultPointer = 0,
  kArrowPointer = 1,
  kCrossPointer = 2,
  kIBeamPointer = 3,
  kSizeAllPointer = 5,
  kHourglass = 11,
  kNoDropPointer = 12,
  kHandPointer = 99,
};
enum MouseButtonMask : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// Key codes of the key events (the toolkit's virtual-key numbers).
enum KeyCode : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyMenu = 18,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyApps = 93, // the context-menu key
  kKeyF1 = 112,
  kKeyF2 = 113,
  kKeyF10 = 121,
  kKeyF12 = 123,
};
// Why a form is being unloaded (the QueryUnload handler's unloadMode).
enum UnloadMode : int { kCloseBox = 0, kFromCode = 1, kAppClosing = 2 };
enum WindowStateValue : int { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// The screen as the program sees it: always 15 twips a pixel; its size in twips is the primary
// screen's, or 1920 x 1080 pixels under the offscreen platform or without a screen, unless a
// test sets one (SetScreenPixels; 0, 0 goes back to the real one).
int ScreenTwipsPerPixelX();
int ScreenTwipsPerPixelY();
int ScreenWidthTwips();
int ScreenHeightTwips();
void SetScreenPixels(int width, int height);

// Lets pending window events, timers and posted work run, then returns (also offscreen).
void DoEvents();
// Lets pending events run like DoEvents; when none are pending, sleeps until the next one comes
// (a timer's tick, input) instead of spinning.
void WaitEvents();

} // namespace platform
