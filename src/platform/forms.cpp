// Forms: loading, showing (modal and modeless), hiding, unloading, activation and geometry. The
// window and its event filter are in form_window.cpp, the keys' focus in forms_focus.cpp, menus in
// menus.cpp, the timer in timer.cpp, the controls in control.cpp and controls.cpp.
#include "platform/forms.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/dialogs.h"
#include "platform/font_setup.h"
#include "platform/form_window.h"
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

namespace {
// The title the window manager is given. An empty caption shows as an empty title bar; the
// toolkit would put the program file's name there in its place.
QString ShownTitle(const QString &caption) {
  return caption.isEmpty() ? QStringLiteral(" ") : caption;
}
} // namespace

using detail::ControlOf;
using detail::g_arriving;
using detail::g_lastAsked;
using detail::NoLongerArriving;
using detail::TakesTabFocus;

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
  detail::InstallMinimiseTogether();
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
Form *detail::MainForm() { return g_mainForm; }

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
