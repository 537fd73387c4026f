// Helpers shared by the form, control and picture implementations (not for the program).
#pragma once

#include <QString>
#include <Qt>

class QFont;
class QPainter;
class QWidget;

namespace platform {
class Control;
class Form;
class PictureGroup;
} // namespace platform
class QAccessibleInterface;
class QKeyEvent;
class QLineEdit;
class QObject;

namespace platform::detail {

// The property that ties a control's widget to its control, and the one that marks a form's inside
// (the client area that holds its controls).
inline constexpr char kControlProperty[] = "platformControl";
inline constexpr char kFormInsideProperty[] = "platformFormInside";
// The property that marks a form's window.
inline constexpr char kFormWindowProperty[] = "platformFormWindow";
// Marks the caption and the picture inside a command button, which its own interface tells.
inline constexpr char kButtonPartProperty[] = "platformButtonPart";
// The text of a window's announcer, the notification that Form::Announce shows.
inline constexpr char kAnnouncedTextProperty[] = "platformAnnouncedText";
// The control whose widget `object` is (not one inside it), or null.
Control *ControlOfWidget(const QObject *object);

// Gives the program's controls their accessibility interfaces (once; widgets made before keep
// the toolkit's): see accessibility.cpp.
void InstallAccessibility();
// While a modal window is up, minimises and restores the program's windows together (once):
// see minimise_together.cpp.
void InstallMinimiseTogether();
// The program's main window (Form::SetMainForm), or null.
Form *MainForm();
// Drops the accessibility interface the toolkit may have made for `w` as it was made, before a
// property chose another one; the next query makes the one the property chooses.
void RenewAccessible(QWidget *w);
// A text as a screen reader should say it: without the access-key marks of a caption ("&&" is
// one "&") and with its line breaks as blanks.
QString SpokenText(const QString &caption);
// The accessibility interface of a picture group, a list of its boxes (made on first use), and
// its end when the group goes.
QAccessibleInterface *AccessibleOfGroup(PictureGroup &group);
void DropAccessibleOfGroup(PictureGroup &group);
// The interface of a one-line text field, whose word and sentence queries answer at every offset
// (accessible_line_edit.cpp).
QAccessibleInterface *NewLineEditAccessible(QLineEdit *edit);

// True when widgets can be made (a QApplication runs).
bool HaveWidgets();
Qt::CursorShape CursorFor(int pointer);
// The toolkit's shift mask, key code and character code of a Qt key event.
int ShiftOf(Qt::KeyboardModifiers m);
int KeyCodeOf(int qtKey);
int KeyAsciiOf(int keyCode, const QString &text);
// The toolkit's button mask of Qt mouse buttons.
int ButtonOf(Qt::MouseButtons b);
// The height the layout of a menu bar in `font` will give it in `window`, from the style and the
// font's line height, without laying out its titles.
int ForetoldMenuBarHeight(const QWidget &window, const QFont &font);
// The keys' focus (forms_focus.cpp). Tab or Shift+Tab on `w` that moved the focus itself (true);
// Tab that leaves a window for its partner window and gave that one the focus (true); whether
// `p` takes the focus by Tab inside `window`.
bool TabMovedTheFocus(QWidget *w, const QKeyEvent *ke);
bool FocusWentToPartner(Form &form, QWidget *w, const QKeyEvent *ke);
bool TakesTabFocus(const QWidget *p, const QWidget *window);
// The control whose widget is `w` or holds it, or null; `inForm` tells whether `w` lies in the
// window of a form at all.
Control *ControlOf(QWidget *w, bool &inForm);
// Has the controls' GotFocus and LostFocus follow the application's focus widget (once per
// application object); a control that goes no longer holds the focus.
void FollowFocus();
void DropFocus(Control *c);

// Draws the style's focus frame just inside `widget` (from its paint event, while it has the
// focus), for widgets whose own painting shows none.
void DrawFocusFrame(QWidget &widget, QPainter &painter);

} // namespace platform::detail
