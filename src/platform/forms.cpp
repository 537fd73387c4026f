// Forms: loading, showing (modal and modeless), hiding, unloading, activation, geometry, keys,
// menus and the timer. The controls themselves are in forms_controls.cpp.
#include "platform/forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/dialogs.h"
#include "platform/font_setup.h"
#include "platform/forms_internal.h"
#include "platform/input.h"
#include "platform/long_job.h"
#include "platform/program_end.h"

namespace platform {

int TwipsToPixels(int twips) {
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) / kTwipsPerPixel));
}

namespace {
QSize g_screenOverride;

QSize ScreenPixels() {
  if (g_screenOverride.isValid() && !g_screenOverride.isEmpty())
    return g_screenOverride;
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    if (QScreen *s = QGuiApplication::primaryScreen())
      return s->size();
  return {1920, 1080};
}
} // namespace

int ScreenTwipsPerPixelX() { return kTwipsPerPixel; }
int ScreenTwipsPerPixelY() { return kTwipsPerPixel; }
int ScreenWidthTwips() { return ScreenPixels().width() * kTwipsPerPixel; }
int ScreenHeightTwips() { return ScreenPixels().height() * kTwipsPerPixel; }
void SetScreenPixels(int width, int height) { g_screenOverride = QSize(width, height); }

void DoEvents() {
  EndNowIfProgramEnded();
  if (!QCoreApplication::instance())
    return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitEvents() {
  EndNowIfProgramEnded();
  if (!QCoreApplication::instance())
    return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

namespace detail {

bool HaveWidgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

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

int KeyCodeOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return qtKey; // same numbers
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
  case Qt::Key_Backspace:
    return kKeyBack;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: // Shift+Tab
    return kKeyTab;
  case Qt::Key_Return:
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

int KeyAsciiOf(int keyCode, const QString &text) {
  if (keyCode == kKeyReturn)
    return 13;
  if (keyCode == kKeyEscape)
    return 27;
  if (keyCode == kKeyBack)
    return 8;
  if (keyCode == kKeyTab)
    return 9;
  if (text.isEmpty())
    return 0;
  const QChar c = text.at(0);
  return c.isPrint() ? c.unicode() : 0;
}

} // namespace detail

namespace {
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

// The title the window manager is given. An empty caption shows as an empty title bar; the
// toolkit would put the program file's name there in its place.
QString ShownTitle(const QString &caption) {
  return caption.isEmpty() ? QStringLiteral(" ") : caption;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The window the program asked for last, by showing it or by giving it the focus, ends active, as
// each request made it active at once. A window system puts a new window on the screen a while
// after it is shown and activates it only then, so that a window shown before the last request can
// take the activation after it. Such a window, on its first activation since it was shown, hands
// the activation on to the window asked for last. A window that was on the screen when another
// window became active has had its arrival: the window system chose not to activate it then (a
// window manager that keeps new windows from taking the focus does so), and its later activation
// is the user's, which it keeps.

namespace {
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
} // namespace

// ---------------------------------------------------------------------------------------------
// The window of a form and the filter that turns its widgets' events into the form's events.

class FormWindow : public QMainWindow {
public:
  explicit FormWindow(Form *form) : form_(form) {}
  void Detach() { form_ = nullptr; }

protected:
  void closeEvent(QCloseEvent *e) override {
    e->ignore();
    if (form_)
      form_->CloseBox();
  }
  void resizeEvent(QResizeEvent *e) override {
    QMainWindow::resizeEvent(e);
    if (form_ && centralWidget())
      form_->WindowResizedByUser(centralWidget()->width(), centralWidget()->height());
  }
  // The window's place as the window manager has it, frame included, as move() takes it.
  void moveEvent(QMoveEvent *e) override {
    QMainWindow::moveEvent(e);
    if (form_)
      form_->WindowMovedByUser(pos().x(), pos().y());
  }
  void changeEvent(QEvent *e) override {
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

private:
  Form *form_;
};

class FormEventFilter : public QObject {
public:
  explicit FormEventFilter(Form *form) : form_(form) {}
  Form *form_;
  bool afterDoubleClick_ = false;

  bool eventFilter(QObject *watched, QEvent *e) override {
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
};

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

namespace {
using detail::kControlProperty;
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
} // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Form *owner) : owner_(owner) {
  if (owner_)
    owner_->Register(this);
}

Control::~Control() {
  DropFocus(this);
  if (labelledBy_)
    std::erase(labelledBy_->names_, this);
  if (owner_)
    owner_->Unregister(this);
  if (widget_ && QCoreApplication::instance())
    delete widget_.data();
}

QWidget *Control::Widget() const { return widget_.data(); }

void Control::RunGotFocus() {
  if (!GotFocus)
    return;
  inGotFocus_ = true;
  GotFocus();
  inGotFocus_ = false;
}

void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  ApplyGeometry();
  Moved();
}

void Control::ApplyGeometry() {
  if (!widget_)
    return;
  widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_),
                       TwipsToPixels(height_));
}

void Control::SetEnabled(bool on) {
  enabled_ = on;
  if (widget_)
    widget_->setEnabled(on);
}

void Control::SetVisible(bool on) {
  visible_ = on;
  if (widget_ && widgetFollowsVisible_)
    widget_->setVisible(on);
}

void Control::SetBackColor(int colour) {
  backColor_ = colour;
  coloursSet_ = true;
  ApplyColours();
}

void Control::SetForeColor(int colour) {
  foreColor_ = colour;
  coloursSet_ = true;
  ApplyColours();
}

void Control::ApplyColours() {
  if (!widget_ || !coloursSet_)
    return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, QColor::fromRgb(ToQRgb(backColor_)));
  p.setColor(QPalette::Button, QColor::fromRgb(ToQRgb(backColor_)));
  p.setColor(QPalette::WindowText, QColor::fromRgb(ToQRgb(foreColor_)));
  p.setColor(QPalette::ButtonText, QColor::fromRgb(ToQRgb(foreColor_)));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

void Control::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  if (widget_)
    widget_->setCursor(detail::CursorFor(pointer));
}

void Control::SetToolTipText(const QString &text) {
  Settle(); // a tool tip the fitting gives comes before this one
  toolTip_ = text;
  if (widget_)
    widget_->setToolTip(text);
}

void Control::SetAccessibleName(const QString &name) {
  accessibleName_ = name;
  ApplyAccessibleName();
}

void Control::SetLabelledBy(Label *label) {
  if (labelledBy_)
    std::erase(labelledBy_->names_, this);
  labelledBy_ = label;
  if (label)
    label->names_.push_back(this);
  ApplyAccessibleName();
}

void Control::SetAccessibleDescription(const QString &text) {
  accessibleDescription_ = text;
  ApplyAccessibleName();
}

// The name, and the description beside it.
void Control::ApplyAccessibleName() {
  if (!widget_)
    return;
  if (widget_->accessibleDescription() != accessibleDescription_)
    widget_->setAccessibleDescription(accessibleDescription_);
  const QString name = !accessibleName_.isEmpty() ? accessibleName_
                       : labelledBy_              ? detail::SpokenText(labelledBy_->Caption())
                                                  : QString();
  if (widget_->accessibleName() != name)
    widget_->setAccessibleName(name);
}

void Control::SetFocus() {
  if (owner_)
    owner_->SetFocus();
  if (widget_)
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return g_focusControl == this && Showing(this); }

bool Control::SendKey(int keyCode, int shift, int keyAscii) {
  if (owner_)
    return owner_->SendKey(this, keyCode, shift, keyAscii);
  int k = keyCode;
  if (k && KeyDown)
    KeyDown(k, shift);
  if (keyCode != 0 && k == 0)
    return false;
  int a = keyAscii;
  if (a && KeyPress)
    KeyPress(a);
  return a != 0 || keyAscii == 0;
}

void Control::Bind(QWidget *parent) {
  if (widget_)
    return;
  widget_ = MakeWidget(parent);
  if (!widget_)
    return;
  widget_->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  FollowFocus();
  ApplyGeometry();
  widget_->setEnabled(enabled_);
  if (mousePointer_)
    widget_->setCursor(detail::CursorFor(mousePointer_));
  Settle();
  if (!toolTip_.isEmpty())
    widget_->setToolTip(toolTip_);
  ApplyAccessibleName();
  ApplyColours();
  Sync();
  if (owner_ && owner_->filter_) {
    widget_->installEventFilter(owner_->filter_);
    for (QWidget *child : widget_->findChildren<QWidget *>())
      child->installEventFilter(owner_->filter_);
  }
  if (widgetFollowsVisible_)
    widget_->setVisible(visible_);
}

void Control::Unbind() {
  if (!widget_)
    return;
  QWidget *w = widget_;
  widget_ = nullptr;
  DropFocus(this);
  w->setProperty(kControlProperty, QVariant());
  w->disconnect();
  w->hide();
  w->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer(Form *owner) : owner_(owner) {
  if (owner_)
    owner_->timers_.push_back(this);
}

Timer::~Timer() {
  if (owner_) {
    auto &t = owner_->timers_;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
  }
  if (timer_ && QCoreApplication::instance())
    delete timer_;
}

void Timer::SetInterval(int ms) {
  interval_ = std::max(0, ms);
  Update();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Update();
}

void Timer::Update() {
  const bool run = enabled_ && interval_ > 0 && (!owner_ || owner_->Loaded());
  if (!run) {
    if (timer_)
      timer_->stop();
    return;
  }
  if (!QCoreApplication::instance())
    return;
  if (!timer_) {
    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, [this] { Fire(); });
  }
  // Setting the interval or enabling restarts the count, as the toolkit's timer does.
  timer_->start(interval_);
}

void Timer::Fire() {
  if (running_ || !Tick)
    return;
  running_ = true;
  Tick();
  running_ = false;
}

// ---------------------------------------------------------------------------------------------
// Menu

Menu::Menu(Form *owner, const QString &caption, const QString &shortcut)
    : owner_(owner), parent_(nullptr), caption_(caption), shortcut_(shortcut) {
  if (owner_)
    owner_->menus_.push_back(this);
}

Menu::Menu(Menu *parent, const QString &caption, const QString &shortcut)
    : owner_(parent ? parent->owner_ : nullptr), parent_(parent), caption_(caption),
      shortcut_(shortcut) {
  if (parent_)
    parent_->items_.push_back(this);
}

Menu::~Menu() {
  if (parent_) {
    auto &v = parent_->items_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else if (owner_) {
    auto &v = owner_->menus_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  for (Menu *m : items_)
    m->parent_ = nullptr;
}

void Menu::SetCaption(const QString &text) {
  caption_ = text;
  SyncAction();
}
void Menu::SetChecked(bool on) {
  checked_ = on;
  SyncAction();
}
void Menu::SetEnabled(bool on) {
  enabled_ = on;
  SyncAction();
}
void Menu::SetVisible(bool on) {
  visible_ = on;
  SyncAction();
  if (!parent_ && owner_)
    owner_->MenusChanged();
}

void Menu::PerformClick() {
  if (!TakesCommands(owner_))
    return; // the window is disabled, or a long job runs: see long_job.h
  for (Menu *m = this; m; m = m->parent_)
    if (!m->enabled_)
      return;
  if (Click)
    Click();
}

void Menu::SyncAction() {
  QAction *a = nullptr;
  if (auto *m = qobject_cast<QMenu *>(action_.data()))
    a = m->menuAction();
  else
    a = qobject_cast<QAction *>(action_.data());
  if (!a)
    return;
  a->setText(caption_);
  a->setEnabled(enabled_);
  a->setVisible(visible_);
  a->setCheckable(checked_ || a->isCheckable());
  a->setChecked(checked_);
}

// ---------------------------------------------------------------------------------------------
// Form

namespace {
Form *g_active = nullptr;
Form *g_mainForm = nullptr;
// The windows shown modally whose Show has not returned yet, the innermost last.
std::vector<Form *> g_modalForms;
// A window whose unload handlers run, with the number of windows shown modally when they began:
// what those handlers ask belongs to it (a window asked to close from outside, by a taskbar or
// a pager, need not be the active one), and only a window they show modally stands above it.
struct Unloading {
  Form *form;
  size_t modalsBefore;
};
std::vector<Unloading> g_unloading; // the innermost last

bool OnScreen(const QWidget *w) { return w && w->isVisible(); }
} // namespace

Form::Form() = default;

Form::~Form() {
  if (g_active == this)
    g_active = nullptr;
  if (g_mainForm == this)
    g_mainForm = nullptr;
  std::erase(g_modalForms, this);
  std::erase_if(g_unloading, [this](const Unloading &u) { return u.form == this; });
  if (g_lastAsked == this)
    g_lastAsked = nullptr;
  NoLongerArriving(this);
  for (Control *c : controls_) {
    c->Unbind();
    c->owner_ = nullptr;
  }
  for (Timer *t : timers_)
    t->owner_ = nullptr;
  for (Menu *m : menus_)
    m->owner_ = nullptr;
  if (window_ && QCoreApplication::instance()) {
    QMainWindow *w = window_;
    DropWindow();
    delete w;
  }
}

void Form::DropWindow() {
  if (filter_)
    static_cast<FormEventFilter *>(filter_)->form_ = nullptr;
  filter_ = nullptr;
  if (window_)
    static_cast<FormWindow *>(window_.data())->Detach();
  window_ = nullptr;
}

void Form::Register(Control *c) { controls_.push_back(c); }

void Form::Unregister(Control *c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

void Form::Load() {
  if (loaded_ || loading_)
    return;
  InstallInputFilter();
  loading_ = true;
  loaded_ = true;
  for (Timer *t : timers_)
    t->Update();
  Form_Load();
  loading_ = false;
}

bool Form::HasMenus() const {
  for (Menu *m : menus_)
    if (m->visible_)
      return true;
  return false;
}

int Form::ScaleWidth() const {
  const int twips = std::max(0, width_ - 2 * kBorderPixels * kTwipsPerPixel);
  return scaleMode_ == 3 ? TwipsToPixels(twips) : twips;
}

int Form::ScaleHeight() const {
  const int px = 2 * kBorderPixels + kCaptionPixels + (HasMenus() ? kMenuBarPixels : 0);
  const int twips = std::max(0, height_ - px * kTwipsPerPixel);
  return scaleMode_ == 3 ? TwipsToPixels(twips) : twips;
}

int Form::ClientWidthPx() const {
  return TwipsToPixels(std::max(0, width_ - 2 * kBorderPixels * kTwipsPerPixel));
}

int Form::ClientHeightPx() const {
  const int px = 2 * kBorderPixels + kCaptionPixels + (HasMenus() ? kMenuBarPixels : 0);
  return TwipsToPixels(std::max(0, height_ - px * kTwipsPerPixel));
}

void Form::SetBorderStyle(int style) {
  borderStyle_ = style;
  ApplyWindowGeometry();
}

void Form::UserResize(int widthTwips, int heightTwips) {
  if (widthTwips == width_ && heightTwips == height_)
    return;
  width_ = std::max(0, widthTwips);
  height_ = std::max(0, heightTwips);
  if (loaded_)
    Form_Resize();
  ApplyWindowGeometry();
}

void Form::WindowResizedByUser(int clientWidthPx, int clientHeightPx) {
  if (applyingGeometry_ || borderStyle_ != 2 || !window_)
    return;
  if (clientWidthPx == ClientWidthPx() && clientHeightPx == ClientHeightPx())
    return;
  const int extraH = 2 * kBorderPixels + kCaptionPixels + (HasMenus() ? kMenuBarPixels : 0);
  UserResize(PixelsToTwips(clientWidthPx + 2 * kBorderPixels),
             PixelsToTwips(clientHeightPx + extraH));
}

// Left and Top follow the window when the user drags it (or the window manager moves it), so
// windows placed beside this one, and this one when it is loaded again, go where it really is.
// A place that is what Left and Top already say, in whole pixels, changes nothing.
void Form::WindowMovedByUser(int leftPx, int topPx) {
  if (applyingGeometry_ || !window_ || !window_->isVisible())
    return;
  if (leftPx == TwipsToPixels(left_) && topPx == TwipsToPixels(top_))
    return;
  left_ = PixelsToTwips(leftPx);
  top_ = PixelsToTwips(topPx);
}

QWidget *Form::Window() const { return window_; }

void Form::EnsureWindow() {
  if (window_ || !detail::HaveWidgets())
    return;
  auto *w = new FormWindow(this);
  w->setProperty(detail::kFormWindowProperty, true);
  window_ = w;
  // The filter lives with the window; DropWindow cuts it off from the form.
  filter_ = new FormEventFilter(this);
  filter_->setParent(w);
  w->installEventFilter(filter_);
  detail::InstallAccessibility();
  auto *central = new QWidget(w);
  central->setProperty(detail::kFormInsideProperty, true);
  central->installEventFilter(filter_);
  // A click on the inside takes the focus off the controls (the window's own keys then run); Tab
  // never stops there, where nothing would show the focus.
  central->setFocusPolicy(Qt::ClickFocus);
  w->setCentralWidget(central);
  w->setWindowTitle(ShownTitle(caption_));
  // The menu bar is made once the window is on its way to the screen (ShowNewWindow).
  ApplyWindowGeometry();
  SetBackColor(backColor_);
  SetMousePointer(mousePointer_);
}

void Form::ShowNewWindow() {
  // The window goes to the screen first, its inside (the menu bar and the controls, made only
  // now, and the client area) straight after: all of it is in place before the window first
  // paints, which waits for the event loop. Showing the inside first would also make the first
  // accessibility announcement, and with it the connection to the accessibility bus, wait before
  // the window. While the client area is hidden the layout stays off, so the window keeps the
  // form's size, and the size the window reports on the way is not taken for the user's resize.
  QWidget *central = window_->centralWidget();
  QLayout *layout = window_->layout();
  layout->setEnabled(false);
  central->hide();
  applyingGeometry_ = true;
  window_->show();
  central->show();
  applyingGeometry_ = false;
  layout->setEnabled(true);
  BuildMenus();
  MenusChanged();
  BindControls();
  // A new window starts with the keys on its inside, where no control has them yet (the
  // toolkit would give them to the first control that Tab reaches); Show then gives them to the
  // first control, unless a handler gave them to another.
  central->setFocus(Qt::OtherFocusReason);
  // The bar's own height, should the foretold one be another, resizes the window before it
  // paints.
  const int foretold = MenuBarPixels();
  foretellMenuBar_ = false;
  if (MenuBarPixels() != foretold)
    ApplyWindowGeometry();
  if (HasMenus())
    KeepLineHeight(window_->menuBar()->font());
  layout->activate();
}

void Form::BindControls() {
  std::vector<Control *> done;
  for (Control *c : controls_)
    BindControl(c, done);
  // Frames go behind the controls placed on them.
  for (Control *c : controls_)
    if (dynamic_cast<Frame *>(c) && c->widget_)
      c->widget_->lower();
}

void Form::BindControl(Control *c, std::vector<Control *> &done) {
  if (std::find(done.begin(), done.end(), c) != done.end())
    return;
  done.push_back(c);
  QWidget *parent = window_->centralWidget();
  if (c->container_ && c->container_->owner_ == this) {
    BindControl(c->container_, done);
    if (c->container_->widget_)
      parent = c->container_->widget_;
  }
  c->Bind(parent);
}

// A window opens with the keys on a control, not on the window's inside (where a click may
// have left them when it was last shown). A control its handlers focused, or one that kept the
// focus since the window was last shown, stays.
void Form::FocusFirstControl() {
  if (!window_)
    return;
  if (QWidget *now = window_->focusWidget(); now && now->isVisible() && now->isEnabled()) {
    bool inForm = false;
    if (ControlOf(now, inForm))
      return;
  }
  for (Control *c : controls_) {
    QWidget *w = c->widget_;
    if (w && TakesTabFocus(w, window_)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void Form::BuildMenus() {
  if (!window_ || menus_.empty())
    return;
  QMenuBar *bar = window_->menuBar();
  std::function<void(Menu *, QMenu *)> fill = [&](Menu *m, QMenu *into) {
    if (m->caption_ == QLatin1String("-")) {
      QAction *sep = into->addSeparator();
      sep->setVisible(m->visible_);
      m->action_ = sep;
      return;
    }
    if (!m->items_.empty()) {
      QMenu *sub = into->addMenu(m->caption_);
      m->action_ = sub;
      for (Menu *child : m->items_)
        fill(child, sub);
    } else {
      QAction *a = into->addAction(m->caption_);
      if (!m->shortcut_.isEmpty())
        a->setShortcut(QKeySequence(m->shortcut_));
      m->action_ = a;
      QObject::connect(a, &QAction::triggered, [m] { m->PerformClick(); });
    }
    m->SyncAction();
  };
  for (Menu *top : menus_) {
    auto *menu = new QMenu(top->caption_, bar);
    top->action_ = menu;
    bar->addMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, [top] {
      if (top->Click)
        top->Click();
    });
    for (Menu *child : top->items_)
      fill(child, menu);
    top->SyncAction();
  }
}

// Alt with a menu's letter, and F10 for the first menu, open the menu from whatever control has
// the keyboard: a control that takes every key for itself (a picture worked by keys) leaves the
// menu bar's own letters unheard. Opening runs the menu's header as a click on it does.
QMenu *Form::MenuOfKey(const QKeyEvent &key) const {
  if (!window_ || !HasMenus())
    return nullptr;
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  const bool f10 = mods == Qt::NoModifier && key.key() == Qt::Key_F10;
  if (!f10 && mods != Qt::AltModifier)
    return nullptr;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
  for (Menu *top : menus_) {
    auto *menu = qobject_cast<QMenu *>(top->action_.data());
    if (!menu || !top->visible_ || !top->enabled_)
      continue;
    if (f10 || QKeySequence::mnemonic(top->caption_) == pressed)
      return menu;
  }
  return nullptr;
}

bool Form::OpenMenuByKey(const QKeyEvent &key) {
  QMenu *menu = MenuOfKey(key);
  if (!menu)
    return false;
  window_->menuBar()->setActiveAction(menu->menuAction());
  // Opened by keys, the menu marks its first entry, as the menu bar's own letters did: Down then
  // goes to the second entry, and a screen reader names the entry that Enter would choose.
  for (QAction *entry : menu->actions())
    if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
      menu->setActiveAction(entry);
      break;
    }
  return true;
}

void Form::MenusChanged() {
  if (!window_ || menus_.empty())
    return;
  // A form whose menus are all hidden (popup menus only) has no menu bar.
  window_->menuBar()->setVisible(HasMenus());
  ApplyWindowGeometry();
}

// The items are a line of text high plus what the style adds round an item and round the bar.
int detail::ForetoldMenuBarHeight(const QWidget &window, const QFont &font) {
  const QStyle *style = window.style();
  QStyleOptionMenuItem option;
  option.initFrom(&window);
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.checkType = QStyleOptionMenuItem::NotCheckable;
  const QSize line(1, LineHeight(font));
  const int item = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, line, &window).height();
  const int frame = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &window);
  const int margin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, &window);
  const QSize inside(1, item + 2 * (frame + margin));
  return style->sizeFromContents(QStyle::CT_MenuBar, &option, inside, &window).height();
}

int Form::MenuBarPixels() const {
  if (!HasMenus())
    return 0;
  // Until a new window's bar is made its height is foretold: laying out the titles would load
  // and shape the font before the window could go to the screen.
  if (foretellMenuBar_)
    return detail::ForetoldMenuBarHeight(*window_, QApplication::font("QMenuBar"));
  return window_->menuBar()->sizeHint().height();
}

void Form::ApplyWindowGeometry() {
  if (!window_)
    return;
  applyingGeometry_ = true;
  const int menuPx = MenuBarPixels();
  const QSize size(ClientWidthPx(), ClientHeightPx() + menuPx);
  if (borderStyle_ == 2) {
    window_->setMinimumSize(1, 1);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(size);
  } else {
    window_->setFixedSize(size);
  }
  window_->move(TwipsToPixels(left_), TwipsToPixels(top_));
  applyingGeometry_ = false;
}

void Form::Move(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  ApplyWindowGeometry();
  if (resized && loaded_)
    Form_Resize();
}

void Form::CentreOver(const Form &owner) {
  const int left = owner.Left() + (owner.Width() - width_) / 2;
  const int top = owner.Top() + (owner.Height() - height_) / 2;
  Move(std::clamp(left, 0, std::max(0, ScreenWidthTwips() - width_)),
       std::clamp(top, 0, std::max(0, ScreenHeightTwips() - height_)), width_, height_);
}

void Form::SetCaption(const QString &text) {
  caption_ = text;
  if (window_)
    window_->setWindowTitle(ShownTitle(text));
}

void Form::SetBackColor(int colour) {
  backColor_ = colour;
  if (!window_)
    return;
  QWidget *c = window_->centralWidget();
  QPalette p = c->palette();
  p.setColor(QPalette::Window, QColor::fromRgb(ToQRgb(colour)));
  c->setPalette(p);
  c->setAutoFillBackground(true);
}

void Form::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  if (window_)
    window_->setCursor(detail::CursorFor(pointer));
}

void Form::SetWindowState(int state) {
  if (state == windowState_)
    return;
  windowState_ = state;
  if (window_)
    window_->setWindowState(state == kMinimized   ? Qt::WindowMinimized
                            : state == kMaximized ? Qt::WindowMaximized
                                                  : Qt::WindowNoState);
  if (loaded_)
    Form_Resize();
}

void Form::WindowStateFromUser(int state) {
  if (state == windowState_)
    return;
  windowState_ = state;
  if (loaded_)
    Form_Resize();
}

Form *Form::ActiveForm() { return g_active; }
bool Form::Active() const { return g_active == this; }

void Form::SetMainForm(Form *form) { g_mainForm = form; }

QWidget *Form::DialogOwnerWindow() {
  // The modal windows from the innermost out, down to `first`.
  const auto innermostModal = [](size_t first) -> QWidget * {
    for (size_t i = g_modalForms.size(); i-- > first;) {
      const Form *f = g_modalForms[i];
      if (OnScreen(f->window_) && f->visible_)
        return f->window_;
      if (OnScreen(f->ownerWindow_))
        return f->ownerWindow_;
    }
    return nullptr;
  };
  if (!g_unloading.empty()) {
    const Unloading &u = g_unloading.back();
    if (QWidget *w = innermostModal(u.modalsBefore))
      return w;
    if (u.form->visible_ && OnScreen(u.form->window_))
      return u.form->window_;
  }
  if (QWidget *w = innermostModal(0))
    return w;
  for (Form *f : {g_active, g_mainForm})
    if (f && f->visible_ && OnScreen(f->window_))
      return f->window_;
  return nullptr;
}

// A window shown modally is a transient of its owner, which keeps it above the owner wherever the
// window manager or the compositor stacks windows by their owners; X11 hears of the owner only
// for a window of the dialog type (which has no minimise button and no taskbar entry of its own).
// A window shown modeless is a plain window of its own again. The type changes only while the
// window is hidden.
void Form::TakeOwner(QWidget *owner) {
  ownerWindow_ = owner;
  const Qt::WindowType type = owner ? Qt::Dialog : Qt::Window;
  if (window_->windowType() != type) {
    if (window_->isVisible())
      window_->hide();
    // A window of its own keeps the minimise and maximise buttons a plain window starts with; one
    // that belongs to another offers neither (window managers read them from the window's frame
    // hints), so it goes only with its owner.
    const Qt::WindowFlags sizeButtons = Qt::WindowMinMaxButtonsHint;
    Qt::WindowFlags flags = window_->windowFlags() & ~Qt::WindowType_Mask;
    flags = owner ? flags & ~sizeButtons : flags | sizeButtons;
    window_->setWindowFlags(flags | type);
  }
  if (!owner && !window_->windowHandle())
    return;
  window_->winId(); // the native window, which carries the owner
  if (QWindow *handle = window_->windowHandle())
    handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

void Form::Activate() {
  // A window the program has hidden is not activated by a late event of the window system.
  if (g_active == this || !loaded_ || !visible_)
    return;
  Form *before = g_active;
  g_active = this;
  if (before)
    before->Form_Deactivate();
  if (g_active == this)
    Form_Activate();
}

void Form::Deactivate() {
  if (g_active != this)
    return;
  g_active = nullptr;
  Form_Deactivate();
}

void Form::ShowBeside() {
  keysStay_ = true;
  Show();
  keysStay_ = false;
}

void Form::SetFocus() {
  if (!visible_)
    return;
  g_lastAsked = this;
  if (window_)
    window_->activateWindow();
  Activate();
}

void Form::Show(int modal, Form *owner) {
  Load();
  if (!loaded_)
    return; // the load handler unloaded it
  const bool fresh = !window_;
  foretellMenuBar_ = fresh;
  EnsureWindow();
  visible_ = true;
  g_lastAsked = this;
  const bool opens = !window_ || !window_->isVisible();
  if (window_) {
    window_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!modal) {
      TakeOwner(nullptr);
    } else if (owner && owner != this && owner->visible_ && OnScreen(owner->window_)) {
      TakeOwner(owner->window_);
    } else {
      // The window itself may be the active one (shown modeless before): then the main window.
      QWidget *shower = DialogOwnerWindow();
      if (shower == window_)
        shower = g_mainForm && g_mainForm != this && g_mainForm->visible_ ? g_mainForm->window_
                                                                          : nullptr;
      TakeOwner(shower);
    }
    // Taking an owner may have hidden the window to change its type.
    if (!window_->isVisible()) {
      NoLongerArriving(this);
      g_arriving.push_back(this);
    }
    // A window the program shows comes back in the normal state, even when the window manager
    // minimised it with its owner before the program hid it.
    if (window_->windowState() & Qt::WindowMinimized)
      window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->setAttribute(Qt::WA_ShowWithoutActivating, keysStay_);
    if (fresh) {
      ShowNewWindow();
    } else {
      window_->show();
    }
    // Exposure of the window (shown, uncovered) reaches the form as its paint event.
    if (QWindow *handle = window_->windowHandle())
      handle->installEventFilter(filter_);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      window_->raise();
    if (!keysStay_)
      window_->activateWindow();
  }
  if (!resizedInThisLoad_) {
    // The first showing of a load runs the resize handler, as the window gets its size.
    resizedInThisLoad_ = true;
    Form_Resize();
  }
  // The program's active window shown again while the keyboard is elsewhere (with the file
  // manager a package was dropped from; the model window is then shown for the opened model) is
  // activated anew: it stayed the program's active window while the user was away, and its
  // activation handler brings it up to date. The window system's activation that follows finds
  // it active and runs nothing twice.
  if (g_active == this && window_ && QApplication::activeWindow() != window_)
    g_active = nullptr;
  Activate();
  if (!visible_)
    return;
  // A window that opens modeless has the keys on a control too, so that a screen reader hears
  // where the user is, not the window's bare inside.
  if (modal || opens)
    FocusFirstControl();
  if (!modal)
    return;

  DialogSeam::RecordWindow(QStringLiteral("form:") + caption_);
  QEventLoop loop;
  modalQuits_.push_back([&loop] { loop.quit(); });
  ++modalDepth_;
  g_modalForms.push_back(this);
  std::function<void(Form &)> action;
  QTimer watchdog;
  if (DialogSeam::TakeModalAction(action))
    QTimer::singleShot(0, &loop, [this, action] { action(*this); });
  if (DialogSeam::Headless()) {
    // A modal window nobody answers (no scripted action, or one that left it open): give the
    // test's own timers a while, then close it and count it as unanswered instead of hanging
    // the run.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      DialogSeam::RecordUnanswered();
      Hide();
    });
    watchdog.start(DialogSeam::ModalTimeoutMs());
  }
  if (visible_)
    loop.exec();
  --modalDepth_;
  modalQuits_.pop_back();
  if (auto it = std::find(g_modalForms.rbegin(), g_modalForms.rend(), this);
      it != g_modalForms.rend())
    g_modalForms.erase(std::next(it).base());
}

void Form::Hide() {
  if (!visible_)
    return;
  visible_ = false;
  NoLongerArriving(this);
  if (window_)
    window_->hide();
  Deactivate();
  if (!modalQuits_.empty())
    modalQuits_.back()();
}

void Form::CloseBox() {
  if (TakesCommands(this)) // not while disabled; while a long job runs, only its own windows
    Unload(kCloseBox);
}

bool Form::Unload(int mode) {
  if (!loaded_)
    return true;
  int cancel = 0;
  g_unloading.push_back({this, g_modalForms.size()});
  Form_QueryUnload(cancel, mode);
  if (!cancel)
    Form_Unload(cancel);
  if (!g_unloading.empty() && g_unloading.back().form == this)
    g_unloading.pop_back();
  if (cancel)
    return false;
  if (visible_) {
    visible_ = false;
    if (window_)
      window_->hide();
  }
  NoLongerArriving(this);
  if (g_active == this)
    g_active = nullptr;
  loaded_ = false;
  resizedInThisLoad_ = false;
  for (Timer *t : timers_)
    t->Update();
  for (Control *c : controls_)
    c->Unbind();
  for (Menu *m : menus_)
    m->action_ = nullptr;
  if (window_) {
    QMainWindow *w = window_;
    DropWindow();
    w->deleteLater();
  }
  for (Control *c : controls_)
    c->Reset();
  for (auto it = modalQuits_.rbegin(); it != modalQuits_.rend(); ++it)
    (*it)();
  if (AfterUnload) {
    auto after = AfterUnload;
    after();
  }
  return true;
}

void Form::PopupMenu(Menu &menu) {
  DialogSeam::RecordWindow(QStringLiteral("popup:") + menu.caption_);
  if (DialogSeam::Headless() || !window_)
    return;
  // The popup belongs to the window that was clicked, over which it opens.
  QMenu popup(window_);
  std::function<void(Menu *, QMenu *)> fill = [&](Menu *m, QMenu *into) {
    if (!m->visible_)
      return;
    if (m->caption_ == QLatin1String("-")) {
      into->addSeparator();
    } else if (!m->items_.empty()) {
      QMenu *sub = into->addMenu(m->caption_);
      for (Menu *c : m->items_)
        fill(c, sub);
    } else {
      QAction *a = into->addAction(m->caption_);
      a->setEnabled(m->enabled_);
      a->setCheckable(m->checked_);
      a->setChecked(m->checked_);
      QObject::connect(a, &QAction::triggered, [m] { m->PerformClick(); });
    }
  };
  for (Menu *c : menu.items_)
    fill(c, &popup);
  popup.exec(QCursor::pos());
}

bool Form::SendKey(Control *target, int keyCode, int shift, int keyAscii, int *keyAsciiOut) {
  const bool toForm = keyPreview_ || !target;
  // A key without a code of the toolkit's (one of another layout) raises no KeyDown; the
  // character it types still runs KeyPress.
  if (keyCode != 0) {
    int k = keyCode;
    if (toForm)
      Form_KeyDown(k, shift);
    if (k && target && target->KeyDown)
      target->KeyDown(k, shift);
    if (k == 0)
      return false;
  }
  if (keyAscii == 0)
    return true;
  int a = keyAscii;
  if (toForm)
    Form_KeyPress(a);
  if (a && target && target->KeyPress)
    target->KeyPress(a);
  if (keyAsciiOut)
    *keyAsciiOut = a;
  return a != 0;
}

} // namespace platform

namespace platform {

namespace {
std::vector<std::function<void()>> &EndRoutines() {
  static std::vector<std::function<void()>> routines;
  return routines;
}
void RunEndRoutines() {
  // Later windows first, as they were made.
  auto routines = std::move(EndRoutines());
  EndRoutines().clear();
  for (auto it = routines.rbegin(); it != routines.rend(); ++it)
    (*it)();
}
} // namespace

void AtApplicationEnd(std::function<void()> drop) {
  if (EndRoutines().empty())
    qAddPostRoutine(RunEndRoutines);
  EndRoutines().push_back(std::move(drop));
}

} // namespace platform
