// The keys' focus: Tab and Shift+Tab between the program's windows, and a control's GotFocus and
// LostFocus following the application's focus widget.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/form_window.h"
#include "platform/forms_internal.h"

namespace platform {

namespace detail {
// 1 for Tab, -1 for Shift+Tab, 0 for any other key (Tab with Ctrl or Alt included).
int TabStep(const QKeyEvent *ke) {
  if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
    return 0;
  if (ke->key() == Qt::Key_Backtab ||
      (ke->key() == Qt::Key_Tab && (ke->modifiers() & Qt::ShiftModifier)))
    return -1;
  return ke->key() == Qt::Key_Tab ? 1 : 0;
}

// Tab and Shift+Tab (without Ctrl or Alt) move the focus to the next or the previous control that
// Tab reaches, as the toolkit moves it. True when they moved it: the key is then nobody's, so no
// key handler of the control or the window sees it. A window where no other control can take the
// focus gives the key to its handlers instead, as any other key.
bool TabMovedTheFocus(QWidget *w, const QKeyEvent *ke) {
  const int step = TabStep(ke);
  if (step == 0)
    return false;
  const bool back = step < 0;
  // The toolkit's own step (a widget's or its window's override included), reached from here as
  // the widget's key event would reach it next.
  struct FocusStep : QWidget {
    static bool Take(QWidget *from, bool next) {
      return (from->*&FocusStep::focusNextPrevChild)(next);
    }
  };
  return FocusStep::Take(w, !back);
}

// Whether Tab stops at `p`, a control of `window`.
bool TakesTabFocus(const QWidget *p, const QWidget *window) {
  return p->window() == window && (p->focusPolicy() & Qt::TabFocus) && p->isVisibleTo(window) &&
         p->isEnabled();
}

// True when Tab (or with `forward` false, Shift+Tab) from `w` would come round to the first (or
// last) control of its window: no control after it (or before it) takes the focus by Tab.
bool TabComesRound(QWidget *w, bool forward) {
  QWidget *window = w->window();
  for (QWidget *p = forward ? w->nextInFocusChain() : w->previousInFocusChain(); p && p != w;
       p = forward ? p->nextInFocusChain() : p->previousInFocusChain()) {
    if (p == window)
      return true;
    if (TakesTabFocus(p, window))
      return false;
  }
  return true;
}

// The first (or, with `first` false, the last) control of `window` that Tab stops at; null when
// there is none.
QWidget *EdgeTabStop(QWidget *window, bool first) {
  QWidget *found = nullptr;
  for (QWidget *p = window->nextInFocusChain(); p && p != window; p = p->nextInFocusChain()) {
    if (!TakesTabFocus(p, window))
      continue;
    found = p;
    if (first)
      break;
  }
  return found;
}

// F6, and Tab that would come round the window, go to the window's partner when it is on the
// screen. True when the key went there. F6 comes back to the control the partner had; Tab goes
// on to its first control and Shift+Tab to its last, as they would within one window, so that
// Tab can go round both windows' controls.
bool FocusWentToPartner(Form &form, QWidget *w, const QKeyEvent *ke) {
  const int step = TabStep(ke);
  const bool f6 =
      ke->key() == Qt::Key_F6 && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (step == 0 && !f6)
    return false;
  Form *partner = form.KeyPartner();
  // A disabled partner would take the keys and answer none of them, F6 back included.
  if (!partner || partner == &form || !partner->Visible() || !partner->Window() ||
      !partner->Enabled())
    return false;
  if (step != 0 && !TabComesRound(w, step > 0))
    return false;
  if (step != 0)
    if (QWidget *to = EdgeTabStop(partner->Window(), step > 0))
      to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  partner->SetFocus();
  return true;
}
} // namespace detail

// ---------------------------------------------------------------------------------------------
// The focus: a control's GotFocus and LostFocus follow the application's focus widget, whatever
// moved it (a click, Tab, SetFocus, a window coming to the front). The focus leaving for a window
// that is no form's (a message box, a file dialog, another program) is no change: the control
// stays its window's focused control, and the focus coming back to it runs nothing.

Control *detail::ControlOfWidget(const QObject *object) {
  return object ? reinterpret_cast<Control *>(
                      object->property(detail::kControlProperty).value<quintptr>())
                : nullptr;
}

namespace detail {
Control *g_focusControl = nullptr;

// The control whose widget is `w` or holds it, or null; `inForm` tells whether `w` lies in the
// window of a form at all.
Control *ControlOf(QWidget *w, bool &inForm) {
  inForm = false;
  if (!w)
    return nullptr;
  Control *found = nullptr;
  for (QWidget *p = w; p; p = p->parentWidget()) {
    if (!found)
      found = detail::ControlOfWidget(p);
    if (dynamic_cast<FormWindow *>(p)) {
      inForm = true;
      return found;
    }
  }
  return nullptr;
}

// Only the controls of a window on screen run their handlers: a window that the program hides or
// unloads takes the focus with it silently.
bool Showing(const Control *c) { return c && c->Owner() && c->Owner()->Visible(); }

void FocusMoved(QWidget *now) {
  bool inForm = false;
  Control *c = ControlOf(now, inForm);
  if (!inForm || c == g_focusControl)
    return;
  Control *before = g_focusControl;
  g_focusControl = c;
  if (Showing(before) && before->LostFocus)
    before->LostFocus();
  if (g_focusControl == c && Showing(c))
    c->RunGotFocus();
}

void FollowFocus() {
  static bool connected = false;
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (connected || !app)
    return;
  connected = true;
  QObject::connect(app, &QApplication::focusChanged,
                   [](QWidget *, QWidget *now) { FocusMoved(now); });
  // A new application object (a test's) starts again.
  QObject::connect(app, &QObject::destroyed, [] {
    connected = false;
    g_focusControl = nullptr;
  });
}

// A control that goes (its widget unbound or the control destroyed) no longer holds the focus.
void DropFocus(Control *c) {
  if (g_focusControl == c)
    g_focusControl = nullptr;
}
} // namespace detail

bool Control::HasFocus() const { return detail::g_focusControl == this && detail::Showing(this); }

} // namespace platform
