// Helpers shared by the form, control and picture implementations (not for the program).
#pragma once

#include <QString>
#include <Qt>

class QFont;
class QPainter;
class QWidget;

namespace platform::detail {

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
// Draws the style's focus frame just inside `widget` (from its paint event, while it has the
// focus), for widgets whose own painting shows none.
void DrawFocusFrame(QWidget &widget, QPainter &painter);

} // namespace platform::detail
