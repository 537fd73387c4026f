// The toolkit's key codes, character codes, shift and button masks and mouse pointers of Qt's
// events and cursors.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/forms.h"
#include "platform/forms_internal.h"

namespace platform {

namespace detail {

// The cast gives null when there is no application object yet and when the one running is a plain
// QCoreApplication or QGuiApplication, so both cases answer false.
bool HaveWidgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

// A pointer code without a case of its own gets the arrow, so an unknown code is no error.
Qt::CursorShape CursorFor(int pointer) {
  switch (pointer) {
  case kCrossPointer:
    return Qt::CrossCursor;
  case kIBeamPointer:
    return Qt::IBeamCursor;
  case kSizeAllPointer:
    return Qt::SizeAllCursor;
  case kHourglass:
    return Qt::WaitCursor;
  case kNoDropPointer:
    return Qt::ForbiddenCursor;
  case kHandPointer:
    return Qt::PointingHandCursor;
  default:
    return Qt::ArrowCursor;
  }
}

// Each modifier is tested as a bit of its own, so Shift and Ctrl held together give kShiftMask |
// kCtrlMask. Modifiers without a mask here, such as Meta, are dropped.
int ShiftOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier)
    s |= kShiftMask;
  if (m & Qt::ControlModifier)
    s |= kCtrlMask;
  if (m & Qt::AltModifier)
    s |= kAltMask;
  return s;
}

// Buttons combine as the masks in ShiftOf do. A side button adds nothing, so 0 can also mean that
// only such a button is down.
int ButtonOf(Qt::MouseButtons b) {
  int m = 0;
  if (b & Qt::LeftButton)
    m |= kLeftButton;
  if (b & Qt::RightButton)
    m |= kRightButton;
  if (b & Qt::MiddleButton)
    m |= kMiddleButton;
  return m;
}

// The toolkit's codes of the punctuation keys of the main block.
enum OemKeyCode : int {
  kKeyOemSemicolon = 186,
  kKeyOemPlus = 187,
  kKeyOemComma = 188,
  kKeyOemMinus = 189,
  kKeyOemPeriod = 190,
  kKeyOemSlash = 191,
};

// Gives 0 for a key the toolkit has no code for. Letters and digits need no table, because Qt
// numbers them by their upper-case ASCII characters.
int KeyCodeOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return qtKey; // same numbers
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return qtKey;
  // Both sets of function key codes must run without gaps for this offset to hold: F5 is 4 after
  // F1 and becomes kKeyF1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
  case Qt::Key_Backspace:
    return kKeyBack;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: // Shift+Tab
    return kKeyTab;
  case Qt::Key_Return:
  // Qt tells the keypad's Enter from Return; here they become one code.
  case Qt::Key_Enter:
    return kKeyReturn;
  case Qt::Key_Shift:
    return kKeyShift;
  case Qt::Key_Control:
    return kKeyControl;
  case Qt::Key_Alt:
    return kKeyMenu;
  case Qt::Key_Escape:
    return kKeyEscape;
  case Qt::Key_Space:
    return kKeySpace;
  case Qt::Key_PageUp:
    return kKeyPageUp;
  case Qt::Key_PageDown:
    return kKeyPageDown;
  case Qt::Key_End:
    return kKeyEnd;
  case Qt::Key_Home:
    return kKeyHome;
  case Qt::Key_Left:
    return kKeyLeft;
  case Qt::Key_Up:
    return kKeyUp;
  case Qt::Key_Right:
    return kKeyRight;
  case Qt::Key_Down:
    return kKeyDown;
  case Qt::Key_Insert:
    return kKeyInsert;
  case Qt::Key_Delete:
    return kKeyDelete;
  case Qt::Key_Menu:
    return kKeyApps;
  // The punctuation keys of the main block, which numbers and names are typed with.
  case Qt::Key_Semicolon:
  // Qt names a key by the character it produces, so Shift changes the Qt code of the same physical
  // key. Each pair below, as on a US keyboard, folds back into one code.
  case Qt::Key_Colon:
    return kKeyOemSemicolon;
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    return kKeyOemPlus;
  case Qt::Key_Comma:
  case Qt::Key_Less:
    return kKeyOemComma;
  case Qt::Key_Minus:
  case Qt::Key_Underscore:
    return kKeyOemMinus;
  case Qt::Key_Period:
  case Qt::Key_Greater:
    return kKeyOemPeriod;
  case Qt::Key_Slash:
  case Qt::Key_Question:
    return kKeyOemSlash;
  default:
    return 0;
  }
}

// Takes the code KeyCodeOf gave. The four control keys are decided by that code before the text is
// looked at, so Shift+Tab gives 9 whatever text came with it.
int KeyAsciiOf(int keyCode, const QString &text) {
  if (keyCode == kKeyReturn)
    return 13;
  if (keyCode == kKeyEscape)
    return 27;
  if (keyCode == kKeyBack)
    return 8;
  if (keyCode == kKeyTab)
    return 9;
  // Arrows and other keys that type nothing end here.
  if (text.isEmpty())
    return 0;
  const QChar c = text.at(0);
  // Only the first UTF-16 unit counts. Ctrl+A, whose text is the control character 1, gives 0,
  // while "é" gives 233.
  return c.isPrint() ? c.unicode() : 0;
}

} // namespace detail

} // namespace platform
