// Input the program takes beyond its window events: the Escape latch that long loops poll, a
// hook that swallows the user's mouse moves while the program plays clicks itself, the
// pointer's position and synthesised left-button clicks.
#pragma once

#include <QPoint>
#include <vector>

namespace platform {

class Control;
class PictureBox;

// Installs the application-wide filter behind the Escape latch and the mouse hook (once; the
// forms install it when the first window loads).
void InstallInputFilter();

// True when Escape was pressed in one of this program's windows since the last call; the
// latch is cleared by reading it. The system keyboard is never polled.
bool EscapePressed();
void ClearEscapeLatch(); // also drops scripted polls
// A job that Escape stops calls this as it starts, so that its polls count only presses made
// since: an earlier press nothing read (an Escape that only hid a window) is dropped. Scripted
// polls stay, as they stand for presses made during the job.
void ForgetEarlierEscape();
// The seam of the latch: the next polls answer these in order (true = Escape was pressed before
// that poll), on top of what the latch holds; then the latch alone answers again.
void ScriptEscapePolls(const std::vector<bool> &polls);

// While at least one hook is installed, mouse moves in this program's windows are dropped
// (buttons pass). Returns the hook's handle (never 0); removing an unknown handle or 0 does
// nothing.
int HookMouseMoves();
void UnhookMouseMoves(int handle);
bool MouseMovesHooked();

// The pointer's position in screen pixels, kept as a value (the real pointer is not moved).
void SetCursorPos(int x, int y);
QPoint CursorPos();
// A point of a control (in pixels inside it) in screen pixels, computed from the form's and the
// control's twips geometry.
QPoint ClientToScreen(const Control &control, QPoint client);

// Puts the pointer over `client` (pixels inside the control): the program's own pointer
// position always, and the real pointer too where the window system lets a program move it
// (an X11 desktop with the control on screen; not offscreen, not Wayland).
void PlacePointer(const Control &control, QPoint client);

// A left-button press and release delivered straight to the picture box at (x, y) pixels, as
// the user's click there (MouseDown, MouseUp, Click); the pointer is put there first.
void SendLeftDown(PictureBox &target, int x, int y);
void SendLeftUp(PictureBox &target, int x, int y);
void SendLeftClick(PictureBox &target, int x, int y);

} // namespace platform
