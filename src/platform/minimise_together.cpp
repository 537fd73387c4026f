// The program's windows leave the screen together and come back together while a modal window
// is up.
//
// Minimising the main window hides the tool windows and its restore shows them again (the main
// window's resize handler), but a modal window stays, as hiding it would end its loop. The window
// managers minimise a modal window only with the window it belongs to, which need not be the main
// window (the print menu opened from the model window belongs to the model window), and some
// (openbox) draw a minimise button on a modal window whatever its hints say. So while a modal
// window is up, any of the program's windows minimised takes all of them off the screen: the
// main window is minimised (its handler hides the tool windows) and every modal window with it.
// The restore of any of them brings all of them back: the main window (its handler shows the
// tool windows again), then the modal windows, the innermost on top with the keys.
//
// On X11 the toolkit hands the focus that the window manager gives a window a modal window blocks
// on to the modal window at once, by asking the window manager to activate it. When the window
// manager gives that focus because it has just minimised the window that had it (mutter, which
// then focuses the model window), the request is for a window whose owner is minimised, and mutter
// answers it by restoring the owner: the main window came back a moment after its minimise. So
// the focus a blocked window gets goes to the modal window only once the windows' states have
// come in, and not while the program's windows are off the screen.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>

#include "platform/minimise_together.h"

#include "platform/forms.h"
#include "platform/forms_internal.h"

namespace platform {
namespace {

bool g_offScreen = false; // the program's windows minimised together
bool g_settling = false;  // a settling step is on its way
// Since the last settling step: the windows minimised and those restored, whether the window
// manager changed a window's state (its news not handed on yet), and whether a blocked window got
// the focus that the modal window is owed.
QList<QPointer<QWidget>> g_minimised;
QList<QPointer<QWidget>> g_restored;
bool g_statesComing = false;
bool g_focusOwed = false;

// The window manager's names for a window's state and for its offer of the focus.
struct Atoms {
  xcb_atom_t protocols = XCB_ATOM_NONE, takeFocus = XCB_ATOM_NONE;
  xcb_atom_t wmState = XCB_ATOM_NONE, netWmState = XCB_ATOM_NONE;
} g_atoms;

bool IsProgramWindow(const QWidget *w) {
  return w->isWindow() && w->isVisible() &&
         (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

bool Minimised(const QWidget *w) { return w->windowState() & Qt::WindowMinimized; }

// The modal windows on the screen, minimised ones included.
QList<QWidget *> ModalWindows() {
  QList<QWidget *> modal;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (IsProgramWindow(w) && w->isModal())
      modal.push_back(w);
  return modal;
}

void TakeOffScreen() {
  g_offScreen = true;
  if (Form *main = detail::MainForm(); main && main->Visible())
    main->SetWindowState(kMinimized);
  for (QWidget *w : ModalWindows())
    if (!Minimised(w))
      w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void BringBack() {
  g_offScreen = false;
  if (Form *main = detail::MainForm(); main && main->Visible()) {
    main->SetWindowState(kNormal);
    // A window manager that keeps a minimised window mapped (mutter) restores it when it is
    // activated: the map that restores it elsewhere asks nothing of a window already mapped.
    if (QWidget *w = main->Window())
      w->activateWindow();
  }
  QWidget *innermost = QApplication::activeModalWidget();
  for (QWidget *w : ModalWindows()) {
    if (Minimised(w))
      w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    if (w != innermost)
      w->raise();
  }
  if (innermost) {
    innermost->raise();
    innermost->activateWindow();
  }
}

// Runs once the window system's news of the moment has been handed on: the windows' states are
// then what the window manager has made them.
void Settle() {
  g_settling = false;
  g_statesComing = false;
  // Only a change that still holds counts: a window minimised and restored again since is not.
  const auto stillHolds = [](const QList<QPointer<QWidget>> &changed, bool minimised) {
    return std::any_of(changed.begin(), changed.end(), [minimised](const QPointer<QWidget> &w) {
      return w && IsProgramWindow(w) && Minimised(w) == minimised;
    });
  };
  const bool minimised = stillHolds(std::exchange(g_minimised, {}), true);
  const bool restored = stillHolds(std::exchange(g_restored, {}), false);
  if (!g_offScreen && minimised && QApplication::activeModalWidget())
    TakeOffScreen();
  else if (g_offScreen && restored)
    BringBack();
  if (std::exchange(g_focusOwed, false) && !g_offScreen)
    if (QWindow *modal = QGuiApplication::modalWindow())
      modal->requestActivate();
}

void SettleSoon() {
  if (std::exchange(g_settling, true))
    return;
  QTimer::singleShot(0, qApp, Settle);
}

// The program's window with the native id `id`, or null.
QWindow *WindowOf(xcb_window_t id) {
  for (QWindow *w : QGuiApplication::topLevelWindows())
    if (w->handle() && w->winId() == id)
      return w;
  return nullptr;
}

// Whether the modal window blocks the program's window `w`.
bool Blocked(const QWindow *w) {
  const QWindow *modal = QGuiApplication::modalWindow();
  return w && modal && w != modal && !modal->isAncestorOf(w, QWindow::IncludeTransients);
}

class WindowStates : public QObject, public QAbstractNativeEventFilter {
public:
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (e->type() != QEvent::WindowStateChange || !watched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
      return false;
    const bool was = static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMinimized;
    if (Minimised(w) == was)
      return false;
    (was ? g_restored : g_minimised).push_back(w);
    SettleSoon();
    return false;
  }

  // A blocked window's focus, and the window manager's offer of it (WM_TAKE_FOCUS), which the
  // toolkit would hand on to the modal window at once, wait while the windows' states are coming
  // in, and go nowhere while the windows are off the screen.
  bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
    if (type != "xcb_generic_event_t")
      return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    xcb_window_t window = XCB_WINDOW_NONE;
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(event);
      if ((p->atom == g_atoms.wmState || p->atom == g_atoms.netWmState) && WindowOf(p->window)) {
        g_statesComing = true;
        SettleSoon();
      }
      return false;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
      if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
        return false;
      window = focus->event;
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(event);
      if (m->format != 32 || m->type != g_atoms.protocols || m->data.data32[0] != g_atoms.takeFocus)
        return false;
      window = m->window;
      break;
    }
    default:
      return false;
    }
    if (!(g_offScreen || g_statesComing) || !Blocked(WindowOf(window)))
      return false;
    g_focusOwed = true;
    SettleSoon();
    return true;
  }
};

xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply)
    atom = reply->atom;
  std::free(reply);
  return atom;
}

} // namespace

bool ModalWindowBelongsTo(const Form &form) {
  const QWidget *window = form.Window();
  if (!window || !window->windowHandle())
    return false;
  const QList<QWidget *> modal = ModalWindows();
  return std::any_of(modal.begin(), modal.end(), [window](const QWidget *w) {
    return w->windowHandle() && w->windowHandle()->transientParent() == window->windowHandle();
  });
}

void detail::InstallMinimiseTogether() {
  static bool installed = false;
  if (installed || !qApp)
    return;
  installed = true;
  auto *states = new WindowStates;
  states->setParent(qApp);
  qApp->installEventFilter(states);
  // Only a window system that is X11 has a connection to read: the offscreen platform answers
  // the X11 interface too, with no connection behind it.
  auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (xcb_connection_t *c = x11 && QGuiApplication::platformName() == QLatin1String("xcb")
                                ? x11->connection()
                                : nullptr) {
    g_atoms = {Atom(c, "WM_PROTOCOLS"), Atom(c, "WM_TAKE_FOCUS"), Atom(c, "WM_STATE"),
               Atom(c, "_NET_WM_STATE")};
    qApp->installNativeEventFilter(states);
  }
}

} // namespace platform
