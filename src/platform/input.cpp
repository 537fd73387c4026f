// The application event filter behind the Escape latch and the mouse-move hook, the logical
// pointer and synthesised clicks.
#include "platform/input.h"

#include <deque>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/forms.h"
#include "platform/picture_box.h"

namespace platform {

namespace {

// Set by the filter on an Escape press and held until a poll or one of the clearing functions
// resets it.
bool g_escape = false;
// Scripted answers, used up from the front, one for each call of EscapePressed.
std::deque<bool> g_escapePolls;
std::vector<int> g_hooks;
// Counts up from 1, so 0 is never given out as a handle.
int g_nextHook = 1;
QPoint g_cursor;

// Watches the events of the whole application. Key presses are only noted and go on to their
// widget; mouse moves are stopped while a hook is installed.
class InputFilter : public QObject {
public:
  bool eventFilter(QObject *watched, QEvent *e) override {
    switch (e->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
        g_escape = true;
      break;
    case QEvent::MouseMove:
      // Returning true ends the event's delivery, so no widget sees the move.
      if (!g_hooks.empty())
        return true;
      break;
    default:
      break;
    }
    return QObject::eventFilter(watched, e);
  }
};

InputFilter *g_filter = nullptr;

} // namespace

void InstallInputFilter() {
  if (g_filter || !QCoreApplication::instance())
    return;
  g_filter = new InputFilter;
  // The application owns the filter and deletes it; the connection below clears the pointer, so
  // that a later application object gets a filter of its own.
  g_filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(g_filter);
  QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { g_filter = nullptr; });
}

// Each call uses up the latch and at most one scripted answer. With the latch set and the script
// false, true, the first call gives true and drops the false, and the second gives true from the
// script.
bool EscapePressed() {
  InstallInputFilter();
  bool was = g_escape;
  g_escape = false;
  if (!g_escapePolls.empty()) {
    was = was || g_escapePolls.front();
    g_escapePolls.pop_front();
  }
  return was;
}

void ClearEscapeLatch() {
  g_escape = false;
  g_escapePolls.clear();
}

// Installs the filter as well, so that presses are caught from the job's start and not only from
// its first poll.
void ForgetEarlierEscape() {
  InstallInputFilter();
  g_escape = false;
}

void ScriptEscapePolls(const std::vector<bool> &polls) {
  // Replaces whatever was left of an earlier script.
  g_escapePolls.assign(polls.begin(), polls.end());
}

int HookMouseMoves() {
  InstallInputFilter();
  const int h = g_nextHook++;
  g_hooks.push_back(h);
  return h;
}

void UnhookMouseMoves(int handle) {
  g_hooks.erase(std::remove(g_hooks.begin(), g_hooks.end(), handle), g_hooks.end());
}

bool MouseMovesHooked() { return !g_hooks.empty(); }

void SetCursorPos(int x, int y) { g_cursor = QPoint(x, y); }
QPoint CursorPos() { return g_cursor; }

// Adds up offsets from the inside out: the picture box's own border, the position of the control
// and of each container around it, then the form's position, frame, caption and menu bar. A
// control 10 pixels into a container that lies at 20 turns x = 5 into 35 before the form's share.
// Without an owning form the sum stops there.
QPoint ClientToScreen(const Control &control, QPoint client) {
  int x = client.x(), y = client.y();
  if (auto *pic = dynamic_cast<const PictureBox *>(&control)) {
    const int border = pic->BorderStyle() ? 2 : 0;
    x += border;
    y += border;
  }
  for (const Control *c = &control; c; c = c->Container()) {
    x += TwipsToPixels(c->Left());
    y += TwipsToPixels(c->Top());
  }
  if (const Form *f = control.Owner()) {
    x += TwipsToPixels(f->Left()) + Form::kBorderPixels;
    y += TwipsToPixels(f->Top()) + Form::kBorderPixels + Form::kCaptionPixels +
         (f->HasMenus() ? Form::kMenuBarPixels : 0);
  }
  return {x, y};
}

void PlacePointer(const Control &control, QPoint client) {
  const QPoint p = ClientToScreen(control, client);
  SetCursorPos(p.x(), p.y());
  QWidget *w = control.Widget();
  // The stored position is already set by now; only the real pointer is left alone when these
  // conditions fail.
  if (!w || !w->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  // mapToGlobal counts from the widget's corner, which lies outside the border, so the point moves
  // in by the same 2 pixels as in ClientToScreen.
  QPoint inside = client;
  if (auto *pic = dynamic_cast<const PictureBox *>(&control); pic && pic->BorderStyle())
    inside += QPoint(2, 2);
  QCursor::setPos(w->mapToGlobal(inside));
}

void SendLeftDown(PictureBox &target, int x, int y) {
  const QPoint p = ClientToScreen(target, {x, y});
  // Set before the delivery, so that a handler asking CursorPos during the press finds the clicked
  // point.
  SetCursorPos(p.x(), p.y());
  target.DeliverMouse(0, kLeftButton, 0, float(x), float(y));
}

// Leaves the stored pointer where SendLeftDown put it.
void SendLeftUp(PictureBox &target, int x, int y) {
  target.DeliverMouse(2, kLeftButton, 0, float(x), float(y));
}

void SendLeftClick(PictureBox &target, int x, int y) {
  SendLeftDown(target, x, y);
  SendLeftUp(target, x, y);
}

} // namespace platform
