// Forms and controls with the semantics the program expects of its window toolkit.
// Controls hold their state themselves and work without a widget; a form binds widgets to
// them when it is shown, so the program's logic runs the same headless and on screen.
//
// A window of the program derives from Form; its controls are members constructed with the
// form as owner (`CommandButton Command1{this};`), its handlers are member functions named
// Control_Event that the constructor connects (`Command1.Click = [this] { Command1_Click(); };`).
// Each window is reached through one accessor, FormHolder<T> (see the end of this file):
//
//   class MOJIIN : public platform::Form {
//    public:
//     platform::TextBox Text1{this};
//     platform::CommandButton Command1{this};
//     MOJIIN() {
//       Move(0, 0, 4800, 2400);
//       Command1.Click = [this] { Command1_Click(); };
//     }
//     void Form_Load() override { SetCaption("..."); }
//     void Command1_Click() { Unload(); }
//   };
//   inline MOJIIN& TheMOJIIN() { return platform::The<MOJIIN>(); }  // loads on first use
//
//   TheMOJIIN().Show(1);   // modal; returns when the window hides or unloads
//
// Geometry is in twips (15 a pixel), computed and never read back from the real window.
// Colours are the toolkit's colour values: red + 256 * green + 65536 * blue (see RGB).
#pragma once

#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/timer.h"
#include "platform/window_basics.h"

namespace platform {

// A window. Load runs Form_Load once per load; Show makes it visible, modal (a nested loop
// until it is hidden or unloaded) or modeless; Unload (also its close box) asks
// Form_QueryUnload and Form_Unload, then drops the window, and the next use loads it fresh
// when the window is reached through its FormHolder. A window opens (modal or modeless) with the
// keyboard on a control: when its own handlers (Form_Load, Form_Activate) gave none the focus,
// the first control in declaration order that takes the focus by Tab gets it.
class Form {
public:
  Form();
  virtual ~Form();
  Form(const Form &) = delete;
  Form &operator=(const Form &) = delete;

  void Load();
  bool Loaded() const { return loaded_; }
  // modal = 1 shows the window modal: Show returns when it is hidden or unloaded. A window shown
  // modally belongs to `owner`, the window that shows it (by default the window that dialogs
  // belong to now, DialogOwnerWindow): the window system keeps it above that window. A window
  // shown modeless belongs to no other.
  void Show(int modal = 0, Form *owner = nullptr);
  // Shows the window modeless beside the window that has the keys, which keeps them: the window
  // system is not asked to activate it (its activation handler runs as Show's does). A window
  // and its companion shown one after the other would otherwise take the keys in turn, and a
  // screen reader tell of each window before it came to the one the user is in.
  void ShowBeside();
  void Hide();
  // Returns false when a handler cancelled the unload.
  bool Unload(int mode = kFromCode);
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { on ? Show() : Hide(); }
  bool Modal() const { return modalDepth_ > 0; }
  // Makes this the active window (runs Deactivate on the one before and Activate here).
  void SetFocus();
  bool Active() const;
  static Form *ActiveForm();
  // The window a dialog shown now belongs to: the innermost window shown modally (for one the
  // program has hidden while it still waits on it, the window it belongs to), else the active
  // window, else the main window; null when none of them is on screen. While a window's unload
  // handlers run, what they ask belongs to that window, or to a window they showed modally.
  static QWidget *DialogOwnerWindow();
  // The program's main window, the owner of last resort (null: none).
  static void SetMainForm(Form *form);

  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  int BackColor() const { return backColor_; }
  void SetBackColor(int colour);
  // The window's own enabled state: a disabled window takes no input and no command (its keys,
  // clicks, drags, drops, menu items, buttons and close box do nothing; see TakesCommands in
  // long_job.h), while its controls keep their own enabled state and look, and the keys' focus
  // stays where it is. Disabling and enabling it therefore changes nothing a screen reader is
  // told of, however often a long job does it.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);
  // Has a screen reader say `text` once, while the focus stays where it is: a notification of
  // the window that appears with the text (nothing while the window is not on the screen).
  void Announce(const QString &text);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  // For a window with no cancel button: Escape that the key handlers let pass does what the close
  // box does (off by default: Escape then does nothing).
  bool EscapeClosesWindow() const { return escapeCloses_; }
  void SetEscapeClosesWindow(bool on) { escapeCloses_ = on; }
  int WindowState() const { return windowState_; }
  void SetWindowState(int state);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int twips) { Move(twips, top_, width_, height_); }
  void SetTop(int twips) { Move(left_, twips, width_, height_); }
  void SetWidth(int twips) { Move(left_, top_, twips, height_); }
  void SetHeight(int twips) { Move(left_, top_, width_, twips); }
  void Move(int left, int top, int width, int height);
  // Moves the window (its size kept) so that it stands centred over `owner`, kept inside the
  // screen: where a dialog that belongs to that window opens.
  void CentreOver(const Form &owner);
  // The inside of the window in twips: Width less the borders, Height less the borders, the
  // title bar and (when the form has menus) the menu bar.
  int ScaleWidth() const;
  int ScaleHeight() const;
  // The unit of ScaleWidth/ScaleHeight: 1 twips (the default), 3 pixels.
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode) { scaleMode_ = mode; }
  // 2 (the default): the user can resize the window; every other value: fixed size.
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);
  // A size the user gave the window by dragging its frame: the form takes it and runs
  // Form_Resize, as after the user's drag (tests use it to play the user).
  void UserResize(int widthTwips, int heightTwips);
  static constexpr int kBorderPixels = 4, kCaptionPixels = 22, kMenuBarPixels = 20;
  // True when the form has a visible menu (its window then has a menu bar).
  bool HasMenus() const;
  // The inside of the window in pixels.
  int ClientWidthPx() const;
  int ClientHeightPx() const;

  // Shows a menu as a popup at the pointer (on screen only; headless it is recorded and
  // returns at once: tests choose items with Menu::PerformClick).
  void PopupMenu(Menu &menu);

  // Runs the form's key events as a key press on this window would: Form_KeyDown and
  // Form_KeyPress, or with KeyPreview on first the form's and then the control's.
  bool SendKey(Control *target, int keyCode, int shift = 0, int keyAscii = 0,
               int *keyAsciiOut = nullptr);

  // The real window while the form is shown or has been shown in this load, otherwise null.
  QWidget *Window() const;
  const std::vector<Control *> &Controls() const { return controls_; }

  // Handlers; a window overrides those it uses.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_QueryUnload(int &cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
  virtual void Form_Unload(int &cancel) { (void)cancel; }
  virtual void Form_KeyDown(int &keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void Form_KeyUp(int &keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void Form_KeyPress(int &keyAscii) { (void)keyAscii; }
  virtual void Form_Resize() {}
  // The window was shown or uncovered by the window system (not the program's own redraws).
  virtual void Form_Paint() {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_MouseDown(int button, int shift, float x, float y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  // The window that works beside this one from the keyboard (null: none): F6 takes the focus
  // there, and so do Tab from this window's last control and Shift+Tab from its first.
  virtual Form *KeyPartner() { return nullptr; }

  // Used by FormHolder: what to do once the form has unloaded (drop the instance).
  std::function<void()> AfterUnload;

private:
  friend class Control;
  friend class Timer;
  friend class Menu;
  friend class FormWindow;
  friend class FormEventFilter;
  void Register(Control *c);
  void Unregister(Control *c);
  void EnsureWindow();
  void ShowNewWindow();
  void BindControls();
  void DropWindow();
  void BindControl(Control *c, std::vector<Control *> &done);
  void FocusFirstControl();
  void BuildMenus();
  void MenusChanged();
  // The top menu that Alt with its letter, or F10 (the first), opens from the window (null:
  // none), and opening it.
  QMenu *MenuOfKey(const QKeyEvent &key) const;
  bool OpenMenuByKey(const QKeyEvent &key);
  void ApplyWindowGeometry();
  int MenuBarPixels() const;
  void Activate();
  void Deactivate();
  void CloseBox();
  void WindowStateFromUser(int state);
  void TakeOwner(QWidget *owner);
  void WindowResizedByUser(int clientWidthPx, int clientHeightPx);
  void WindowMovedByUser(int leftPx, int topPx);

  std::vector<Control *> controls_;
  std::vector<Timer *> timers_;
  std::vector<Menu *> menus_;
  QPointer<QMainWindow> window_;
  QObject *filter_ = nullptr;
  QString caption_;
  int backColor_ = 0xF0F0F0;
  bool enabled_ = true, keyPreview_ = false, loaded_ = false, visible_ = false;
  bool escapeCloses_ = false;
  bool loading_ = false;
  int mousePointer_ = 0, windowState_ = 0, scaleMode_ = 1, borderStyle_ = 2;
  bool applyingGeometry_ = false, resizedInThisLoad_ = false, foretellMenuBar_ = false;
  bool keysStay_ = false; // ShowBeside: the window system is not asked to activate the window
  int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  int modalDepth_ = 0;
  std::vector<std::function<void()>> modalQuits_;
  QPointer<QWidget> ownerWindow_; // the window it belongs to while shown modally
};

// Runs `set` with `handler` switched off, for a control set to show state that its handler
// would otherwise compute anew (or act on) from the control.
template <class Set> void WithoutHandler(std::function<void()> &handler, Set set) {
  const std::function<void()> kept = std::exchange(handler, nullptr);
  set();
  handler = kept;
}

// Runs `drop` while the application object is being destroyed, before its widgets go: the
// windows reached through FormHolder are dropped there, not later by the static destructors,
// which would touch widgets of an application that is gone.
void AtApplicationEnd(std::function<void()> drop);

// The one accessor of a window: Get() returns the loaded instance (constructing and loading
// it on first use, and again after an unload). A window class declares its accessor as
//     Form1& TheForm1();   // defined as { return platform::The<Form1>(); }
// or callers use platform::The<Form1>() directly.
template <class T> class FormHolder {
public:
  T &Get() {
    if (!instance_) {
      if (!registered_) {
        registered_ = true;
        AtApplicationEnd([this] {
          instance_.reset();
          dead_.clear();
        });
      }
      instance_ = std::make_unique<T>();
      instance_->AfterUnload = [this] { Release(); };
      // A window loaded again comes back where the last one stood (its own load may still
      // place it elsewhere), not at the corner of the screen.
      if (placed_)
        instance_->Move(left_, top_, instance_->Width(), instance_->Height());
    }
    if (!instance_->Loaded())
      instance_->Load();
    return *instance_;
  }
  T *operator->() { return &Get(); }
  // True while an instance is loaded (does not load one).
  bool IsLoaded() const { return instance_ && instance_->Loaded(); }
  // The instance without loading it (null when there is none).
  T *Peek() const { return instance_.get(); }

private:
  // The unloaded instance may still be running one of its own handlers (Unload called from
  // inside it, or its modal Show still on the stack), so it is kept: an older one is dropped
  // at a later unload once no modal loop of it runs.
  void Release() {
    instance_->AfterUnload = nullptr;
    placed_ = true;
    left_ = instance_->Left();
    top_ = instance_->Top();
    std::erase_if(dead_, [](const std::unique_ptr<T> &d) { return !d->Modal(); });
    dead_.push_back(std::move(instance_));
  }
  std::unique_ptr<T> instance_;
  std::vector<std::unique_ptr<T>> dead_;
  bool registered_ = false;
  bool placed_ = false;
  int left_ = 0, top_ = 0;
};

// A control array: count controls of one kind with the same owner, reached by index
// (`ControlArray<PictureBox> tex{this, 9};`, handlers take the index:
// `tex[i].Click = [this, i] { tex_Click(i); };`).
template <class T> class ControlArray {
public:
  ControlArray(Form *owner, int count) {
    for (int i = 0; i < count; ++i)
      items_.push_back(std::make_unique<T>(owner));
  }
  T &operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
  const T &operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  int Count() const { return static_cast<int>(items_.size()); }

private:
  std::vector<std::unique_ptr<T>> items_;
};

template <class T> FormHolder<T> &Holder() {
  static FormHolder<T> holder;
  return holder;
}
template <class T> T &The() { return Holder<T>().Get(); }
template <class T> bool IsLoaded() { return Holder<T>().IsLoaded(); }

} // namespace platform
