#include "platform/form_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/forms_internal.h"
#include "platform/long_job.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// The window the program asked for last, by showing it or by giving it the focus, ends active, as
// each request made it active at once. A window system puts a new window on the screen a while
// after it is shown and activates it only then, so that a window shown before the last request can
// take the activation after it. Such a window, on its first activation since it was shown, hands
// the activation on to the window asked for last. A window that was on the screen when another
// window became active has had its arrival: the window system chose not to activate it then (a
// window manager that keeps new windows from taking the focus does so), and its later activation
// is the user's, which it keeps.

namespace detail {
Form *g_lastAsked = nullptr;
std::vector<Form *> g_arriving; // shown onto the screen, not yet active since

// Forgets `f` as arriving (it went from the screen, or was active); true when it was.
bool NoLongerArriving(const Form *f) {
  const auto it = std::find(g_arriving.begin(), g_arriving.end(), f);
  if (it == g_arriving.end())
    return false;
  g_arriving.erase(it);
  return true;
}

// The window to give the activation that `f` has just got, or null when `f` keeps it. The other
// arriving windows already on the screen have had their arrival.
QWidget *OwedActivation(Form *f) {
  std::erase_if(g_arriving, [f](const Form *other) {
    const QWidget *w = other->Window();
    return other != f && w && w->windowHandle() && w->windowHandle()->isExposed();
  });
  if (!NoLongerArriving(f))
    return nullptr;
  Form *asked = g_lastAsked;
  if (!asked || asked == f || !asked->Visible())
    return nullptr;
  return asked->Window();
}
} // namespace detail

using detail::FocusWentToPartner;
using detail::OwedActivation;
using detail::TabMovedTheFocus;

// ---------------------------------------------------------------------------------------------
// The window of a form and the filter that turns its widgets' events into the form's events.

void FormWindow::changeEvent(QEvent *e) {
  if (form_ && e->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (QWidget *owed = OwedActivation(form_))
      owed->activateWindow();
    else
      form_->Activate();
  }
  if (form_ && e->type() == QEvent::WindowStateChange) {
    const auto s = windowState();
    // A window that belongs to another has no minimise button of its own: the window manager
    // minimises it together with its owner, which is not the user minimising it (the owner's
    // own handler hides and shows it again as it needs).
    const bool withItsOwner =
        (s & Qt::WindowMinimized) && windowHandle() && windowHandle()->transientParent();
    if (!withItsOwner)
      form_->WindowStateFromUser(s & Qt::WindowMinimized   ? kMinimized
                                 : s & Qt::WindowMaximized ? kMaximized
                                                           : kNormal);
  }
  QMainWindow::changeEvent(e);
}

bool FormEventFilter::eventFilter(QObject *watched, QEvent *e) {
  if (!form_)
    return false;
  if (e->type() == QEvent::Expose) {
    if (auto *win = qobject_cast<QWindow *>(watched); win && win->isExposed())
      form_->Form_Paint();
    return false;
  }
  // The user's input to a disabled window, or while a long job runs to a window that is not
  // the job's own, reaches neither its handlers nor its controls (see long_job.h). The native
  // window refuses it before the toolkit hands it on: a press it handed on would first move
  // the keys' focus to the control under the pointer, which no widget's filter can undo.
  if (!TakesInput(form_, e))
    return true;
  if (!watched->isWidgetType())
    return false;
  auto *w = qobject_cast<QWidget *>(watched);
  // The window's own mouse events are those on its inside where no control is: a press that
  // a control (a label, a disabled button) leaves to its parent is not the window's click.
  bool onClient = form_->window_ && w == form_->window_->centralWidget();
  if (onClient &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
       e->type() == QEvent::MouseButtonDblClick))
    onClient = !w->childAt(static_cast<QMouseEvent *>(e)->position().toPoint());
  if (onClient && e->type() == QEvent::MouseButtonPress) {
    auto *me = static_cast<QMouseEvent *>(e);
    // In the form's scale unit: twips, or pixels with scale mode 3.
    const double unit = form_->scaleMode_ == 3 ? 1.0 : kTwipsPerPixel;
    form_->Form_MouseDown(detail::ButtonOf(me->button()), detail::ShiftOf(me->modifiers()),
                          float(me->position().x() * unit), float(me->position().y() * unit));
    return false;
  }
  if (onClient && e->type() == QEvent::MouseButtonDblClick) {
    // The release that ends a double click is no click of its own.
    afterDoubleClick_ = true;
    form_->Form_DblClick();
    return false;
  }
  if (onClient && e->type() == QEvent::MouseButtonRelease) {
    if (!std::exchange(afterDoubleClick_, false))
      form_->Form_Click();
    return false;
  }
  // Alt with a menu's letter is no shortcut of the menu bar: the menu opens where the key press
  // arrives (OpenMenuByKey), after the Alt key's own press. A screen reader that listens to the
  // keys (Orca) has the toolkit hold each key press until it has heard it and then deliver it
  // again, while the shortcut would fire at once: the menu opened before the held Alt press
  // came, which closed it again, and Alt with a menu's letter seemed to do nothing.
  if (e->type() == QEvent::ShortcutOverride) {
    if (!form_->MenuOfKey(*static_cast<QKeyEvent *>(e)))
      return false;
    e->accept();
    return true;
  }
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
    return QObject::eventFilter(watched, e);
  Control *target = nullptr;
  for (QWidget *p = w; p && !target; p = p->parentWidget())
    for (Control *c : form_->controls_)
      if (c->widget_ == p)
        target = c;
  if (target)
    target->SyncDue();
  // Only the widget that has the key runs the handlers (its parents see it propagate).
  if (w != QApplication::focusWidget() && QApplication::focusWidget() &&
      w->isAncestorOf(QApplication::focusWidget()))
    return false;
  auto *ke = static_cast<QKeyEvent *>(e);
  // Escape in an open drop-down list closes the list and nothing else: the window's handlers
  // and its cancel button are not asked.
  if (ke->key() == Qt::Key_Escape && w->window()->windowType() == Qt::Popup)
    return false;
  const int code = detail::KeyCodeOf(ke->key());
  const int shift = detail::ShiftOf(ke->modifiers());
  if (e->type() == QEvent::KeyRelease) {
    if (code == 0)
      return false;
    int k = code;
    if (form_->keyPreview_ || !target)
      form_->Form_KeyUp(k, shift);
    if (k && target && target->KeyUp)
      target->KeyUp(k, shift);
    return k == 0;
  }
  if (FocusWentToPartner(*form_, w, ke) || TabMovedTheFocus(w, ke) || form_->OpenMenuByKey(*ke))
    return true;
  const int ascii = detail::KeyAsciiOf(code, ke->text());
  int left = ascii;
  if (!form_->SendKey(target, code, shift, ascii, &left))
    return true;
  // Escape that the handlers let pass clicks the window's cancel button, wherever the focus is
  // (the application's filter has latched the key for the long loops before this).
  // A window without one whose Escape is its close box closes as by the close box.
  if (code == kKeyEscape && form_) {
    for (Control *c : form_->controls_) {
      auto *b = dynamic_cast<CommandButton *>(c);
      if (!b || !b->Cancel())
        continue;
      if (!b->widget_ || !b->widget_->isEnabled() || !b->widget_->isVisible())
        return false;
      b->PerformClick();
      return true;
    }
    if (form_->escapeCloses_ && form_->visible_) {
      form_->CloseBox();
      return true;
    }
  }
  // A handler that replaced the character gets its own character typed instead.
  if (left != ascii && left >= 32) {
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
      edit->insert(QString(QChar(left)));
      emit edit->textEdited(edit->text());
      return true;
    }
  }
  return false;
}

} // namespace platform
