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

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/colour.h"
#include "platform/list_entries.h"

class QWidget;
class QTimer;
class QKeyEvent;
class QMenu;
class QMainWindow;
class QEvent;
class QImage;

namespace platform {

constexpr int kTwipsPerPixel = 15;

// The toolkit's colour value is platform::RGB, and its conversions to and from Qt's colours
// are beside it (platform/colour.h).

// Twips to whole pixels (rounded to nearest, halves to even) and back.
int TwipsToPixels(int twips);
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

enum MousePointerShape : int {
  kDefaultPointer = 0,
  kArrowPointer = 1,
  kCrossPointer = 2,
  kIBeamPointer = 3,
  kSizeAllPointer = 5,
  kHourglass = 11,
  kNoDropPointer = 12,
  kHandPointer = 99,
};
enum MouseButtonMask : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// Key codes of the key events (the toolkit's virtual-key numbers).
enum KeyCode : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyMenu = 18,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyApps = 93, // the context-menu key
  kKeyF1 = 112,
  kKeyF2 = 113,
  kKeyF10 = 121,
  kKeyF12 = 123,
};
// Why a form is being unloaded (the QueryUnload handler's unloadMode).
enum UnloadMode : int { kCloseBox = 0, kFromCode = 1, kAppClosing = 2 };
enum WindowStateValue : int { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// The screen as the program sees it: always 15 twips a pixel; its size in twips is the primary
// screen's, or 1920 x 1080 pixels under the offscreen platform or without a screen, unless a
// test sets one (SetScreenPixels; 0, 0 goes back to the real one).
int ScreenTwipsPerPixelX();
int ScreenTwipsPerPixelY();
int ScreenWidthTwips();
int ScreenHeightTwips();
void SetScreenPixels(int width, int height);

// Lets pending window events, timers and posted work run, then returns (also offscreen).
void DoEvents();
// Lets pending events run like DoEvents; when none are pending, sleeps until the next one comes
// (a timer's tick, input) instead of spinning.
void WaitEvents();

class Form;
class Frame;
class Label;

// What every control has: position and size in twips, colours, enabled/visible, the mouse
// pointer, keyboard and focus events, and an optional widget bound while its form is shown.
class Control {
public:
  explicit Control(Form *owner = nullptr);
  virtual ~Control();
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int twips) { Move(twips, top_, width_, height_); }
  void SetTop(int twips) { Move(left_, twips, width_, height_); }
  void SetWidth(int twips) { Move(left_, top_, twips, height_); }
  void SetHeight(int twips) { Move(left_, top_, width_, twips); }
  void Move(int left, int top, int width, int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  int BackColor() const { return backColor_; }
  void SetBackColor(int colour);
  int ForeColor() const { return foreColor_; }
  void SetForeColor(int colour);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);
  QString ToolTipText() const {
    Settle();
    return toolTip_;
  }
  void SetToolTipText(const QString &text);
  void SetFocus();
  // Whether the keyboard is on this control: it stays so while a window that is no form's (a
  // message box) has the keyboard, as the focus comes back to it.
  bool HasFocus() const;
  // The name a screen reader gives the control where nothing it shows says it (a picture in place
  // of a caption, a field, a picture). Without one, the label that names the control
  // (SetLabelledBy) gives it; without that, a button's caption, drawn or not, or its tool tip.
  QString AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const QString &name);
  // The label beside the control that names it for a screen reader, as long as it has no name
  // of its own; the name follows the label's caption (null: none).
  void SetLabelledBy(Label *label);
  // What a screen reader reads after the name: the control's state in words (empty: nothing).
  QString AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const QString &text);

  // The control that holds this one (a frame or a picture box); positions are relative to it.
  Control *Container() const { return container_; }
  void SetContainer(Control *container) { container_ = container; }
  Form *Owner() const { return owner_; }
  // The bound widget while the form is shown on screen, otherwise null.
  QWidget *Widget() const;

  std::function<void(int &keyCode, int shift)> KeyDown;
  std::function<void(int &keyCode, int shift)> KeyUp;
  std::function<void(int &keyAscii)> KeyPress;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  // Runs GotFocus as the keyboard comes to the control. What the handler writes into a field
  // reaches the widget when events next run (or the next key comes to it), after the toolkit has
  // told a screen reader where the focus went: told the other way round (a field emptied as it gets
  // the focus), the reader takes the field's changed text for the focus arriving unannounced, and
  // says nothing of the field.
  void RunGotFocus();

  // Runs the key events of this control as a key press would (KeyDown, then KeyPress when the
  // key makes a character). Returns false when a handler swallowed the key (set it to 0).
  bool SendKey(int keyCode, int shift = 0, int keyAscii = 0);

protected:
  friend class Form;
  friend class FormEventFilter;
  friend class Label;
  // Makes the widget for this control under parent; the base class then applies geometry,
  // colours, enabled and visible, and Sync pushes the control's own state.
  virtual QWidget *MakeWidget(QWidget *parent) = 0;
  virtual void Sync() {}
  // Finishes work the control leaves until its state is first asked for or shown.
  virtual void Settle() const {}
  virtual void ApplyColours();
  // Called when the form unloads: the control's state goes back to what it was built with.
  virtual void Reset() {}
  // Called after Move changed the position or size.
  virtual void Moved() {}
  void Bind(QWidget *parent);
  void Unbind();
  void ApplyGeometry();
  // Gives the bound widget the name a screen reader reads (AccessibleName or the label's) and
  // its description.
  void ApplyAccessibleName();
  bool widgetFollowsVisible_ = true;

  Form *owner_ = nullptr;
  Control *container_ = nullptr;
  QPointer<QWidget> widget_;
  int left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
  bool enabled_ = true, visible_ = true;
  int backColor_ = 0xF0F0F0, foreColor_ = 0;
  int mousePointer_ = 0;
  QString toolTip_;
  QString accessibleName_, accessibleDescription_;
  Label *labelledBy_ = nullptr;
  bool coloursSet_ = false;
  bool inGotFocus_ = false; // RunGotFocus: the handler runs
  bool syncDue_ = false;    // the widget has yet to take what the GotFocus handler wrote
  // The widget takes what the GotFocus handler wrote now, before the user's input reaches it.
  void SyncDue() {
    if (std::exchange(syncDue_, false))
      Sync();
  }
};

// A push button. Click runs on the user's click and on PerformClick.
class CommandButton : public Control {
public:
  using Control::Control;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  // A picture shown on the button in place of its caption, which becomes the button's tool tip
  // when it has none (a null image removes the picture).
  void SetPicture(const QImage &picture);
  // The same with a picture drawn by `draw` when the button is first shown.
  void SetPicture(std::function<QImage()> draw);
  // Whether the button shows a picture, in place of its caption or above it (a picture that
  // FitCaption places counts once the caption has been fitted).
  bool HasPicture() const {
    Settle();
    return picture_ != nullptr || drawPicture_ != nullptr;
  }
  // Where FitCaption puts a picture that it sizes: in place of a caption that does not fit
  // whole even at the smallest size, or above the caption, made small enough that the caption
  // fits under it (and in place of the caption when it fits under no picture).
  enum class FittedPicture { kInPlaceOfCaption, kAboveCaption };
  // Gives FitCaption a picture, drawn by `draw` at the size in pixels the fitting leaves it when
  // the button is first shown. A picture above the caption makes the caption the tool tip too
  // (when the button has none), so a button whose caption is emptied later still tells what it
  // does; its picture then grows to fill the button.
  void SetFittedPicture(std::function<QImage(QSize)> draw, FittedPicture place);
  // Whether the caption is drawn (the button shows no picture, or one above it).
  bool CaptionShown() const {
    Settle();
    return (!picture_ && !drawPicture_) || pictureAbove_;
  }
  // The size in pixels of the picture the button shows (empty when it shows none).
  QSize PictureSize() const;
  // The caption's font size in points; 0 (the default) is the window's font.
  double FontSize() const {
    Settle();
    return fontSize_;
  }
  void SetFontSize(double points);
  // Gives a caption that does not fit at the window's font the largest size, in half points down
  // to `smallest`, at which it fits inside the button wrapped as the button wraps it (measured
  // unhinted, and never a size at which the hinted caption does not fit), and its whole text as
  // the tool tip. The caption, room and height are taken as they are now; the measuring, which
  // loads the font at each size tried, is done when the button is first shown or its font size
  // or tool tip is first asked for. A caption that fits at no size down to `smallest` gives
  // way to the fitted picture (SetFittedPicture); without one it is drawn at `smallest`.
  void FitCaption(double smallest);
  // The width in twips from the button's left edge that its caption may use (0: all of it), for
  // a button whose right part another control covers. Set it before FitCaption.
  int CaptionRoom() const { return captionRoom_ > 0 ? std::min(captionRoom_, width_) : width_; }
  void SetCaptionRoom(int widthTwips);
  // Whether `text`, wrapped at word and character breaks, fits inside a button of that size in
  // twips at `points` (0: the window's font).
  static bool CaptionFits(const QString &text, int widthTwips, int heightTwips, double points);
  // Clicks the button as the user would: runs Click when the button is enabled.
  void PerformClick();
  std::function<void()> Click;
  // The window's cancel button: Escape anywhere in the window clicks it (while it is enabled and
  // shown), once the key handlers have let the key pass. A window has one; naming another button
  // takes it from the one before.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;
  void Settle() const override;
  void ApplyColours() override;

private:
  struct CaptionFit {
    QString caption, text;
    int room, height;
    double smallest;
  };
  void Fit(const CaptionFit &fit);
  // Shows the fitted picture at `size`, above the caption or in its place.
  void ShowFittedPicture(QSize size, bool above);
  QString caption_;
  std::shared_ptr<QImage> picture_;
  std::function<QImage()> drawPicture_;
  QSize drawnSize_; // the size drawPicture_ was asked to draw at, when a fitting chose it
  bool pictureAbove_ = false;
  std::function<QImage(QSize)> fittedPicture_;
  FittedPicture fittedPlace_ = FittedPicture::kInPlaceOfCaption;
  double fontSize_ = 0;
  int captionRoom_ = 0;
  std::optional<CaptionFit> pendingFit_;
  bool cancel_ = false;
};

// A check box; Value 0 unchecked, 1 checked, 2 greyed. Setting Value from code runs Click when
// the value changes, as the user's click does.
class CheckBox : public Control {
public:
  using Control::Control;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  int Value() const { return value_; }
  void SetValue(int value);
  std::function<void()> Click;

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;

private:
  QString caption_;
  int value_ = 0;
};

// An option button; the option buttons of one container (a frame, or the form itself) are
// exclusive. Setting Value to true from code runs Click when it was false; the button that
// goes off runs nothing.
class OptionButton : public Control {
public:
  using Control::Control;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  bool Value() const { return value_; }
  void SetValue(bool on);
  std::function<void()> Click;

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;

private:
  QString caption_;
  bool value_ = false;
};

// A list box: entries with texts and item data, and a selected entry. Setting ListIndex from
// code fires Click when the value changes, as the user's click does.
class ListBox : public Control {
public:
  explicit ListBox(Form *owner = nullptr) : Control(owner) { own_.shownBy_ = this; }
  ~ListBox() override;
  std::function<void()> Click;
  std::function<void()> DblClick;

  void AddItem(const QString &text, int index = -1) { entries_->AddItem(text, index); }
  void RemoveItem(int index) { entries_->RemoveItem(index); }
  void Clear() { entries_->Clear(); }
  int ListCount() const { return entries_->ListCount(); }
  QString List(int index) const { return entries_->List(index); }
  void SetList(int index, const QString &text) { entries_->SetList(index, text); }
  int ItemData(int index) const { return entries_->ItemData(index); }
  void SetItemData(int index, int data) { entries_->SetItemData(index, data); }
  int ListIndex() const { return entries_->ListIndex(); }
  void SetListIndex(int index) { entries_->SetListIndex(index); }
  // The index of the entry added last (the toolkit's NewIndex).
  int NewIndex() const { return entries_->NewIndex(); }
  QString Text() const { return entries_->Text(); }

  // Shows entries kept elsewhere in place of the box's own, until its window unloads. A box
  // that showed them before goes back to its own entries; the entries outlive every box.
  void Mirror(ListEntries &entries);

  // Called whenever the entries or the selection change, so a bound widget can follow.
  std::function<void()> Changed;

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;
  void Reset() override;
  virtual void SelectionChanged() {}
  void Notify();
  void SelectFromUser(int index);

private:
  friend class ListEntries;
  void EntriesChanged(ListEntries::Change change);
  void StopMirroring();

  ListEntries own_;
  ListEntries *entries_ = &own_;
};

// A combo box: a list with a text. Style 0 has an editable text (Change runs when it changes);
// style 2 is a drop-down list whose text is the selected entry.
class ComboBox : public ListBox {
public:
  using ListBox::ListBox;
  int Style() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  QString Text() const { return text_; }
  // Style 2: selects the entry with that text (runs Click on a change); style 0: sets the
  // text (runs Change on a change).
  void SetText(const QString &text);
  // Style 2: what the closed list shows while no entry is selected (a prompt such as "choose a
  // genre"); it is not an entry, so choosing it is impossible and Text stays empty.
  QString PlaceholderText() const { return placeholder_; }
  void SetPlaceholderText(const QString &text);
  std::function<void()> Change;

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;
  void SelectionChanged() override;

private:
  int style_ = 0;
  QString text_;
  QString placeholder_;
};

// A scroll bar. Change runs when Value changes, from code or by the user; Scroll runs while
// the user drags the thumb. Values are kept inside Min..Max (Min may be above Max).
class ScrollBar : public Control {
public:
  explicit ScrollBar(Form *owner = nullptr, bool horizontal = true);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  int SmallChange() const { return small_; }
  int LargeChange() const { return large_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetValue(int v);
  void SetSmallChange(int v);
  void SetLargeChange(int v);
  std::function<void()> Change;
  std::function<void()> Scroll;
  // The user's value (a click or drag on the widget); also what tests use to play the user.
  void UserSetValue(int v, bool dragging = false);

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;

private:
  int Clamp(int v) const;
  bool horizontal_;
  bool dragChanged_ = false;
  int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
};

// A text box. Change runs whenever Text changes (from code or by typing); KeyPress runs for
// typed characters and Enter (13); a handler that sets keyAscii to 0 swallows the key.
class TextBox : public Control {
public:
  using Control::Control;
  QString Text() const { return text_; }
  void SetText(const QString &text);
  bool Locked() const { return locked_; }
  void SetLocked(bool on);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on) { multiLine_ = on; }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n; }
  std::function<void()> Change;
  // Types text as the user would: each character runs KeyPress (which may change or swallow
  // it), then the text grows and Change runs.
  void TypeText(const QString &text);

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;
  void ApplyColours() override;

private:
  void FromUser(const QString &text);
  QString text_;
  bool locked_ = false, multiLine_ = false;
  int maxLength_ = 0;
};

// A text label. Line breaks in the caption ("\r\n", "\n\r" or "\n") break lines.
class Label : public Control {
public:
  explicit Label(Form *owner = nullptr) : Control(owner) { SetWordWrap(true); }
  ~Label() override;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  int Alignment() const { return alignment_; } // 0 left, 1 right, 2 centre
  void SetAlignment(int a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on) { wordWrap_ = on; }
  double FontSize() const { return fontSize_; }
  void SetFontSize(double points);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool on);
  int BackStyle() const { return backStyle_; } // 0 transparent, 1 opaque
  void SetBackStyle(int s);
  // A label that stands for a link: Tab reaches it (a click does not move the focus), it shows
  // the focus with the style's frame, and Enter or Space clicks it.
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on);
  std::function<void()> Click;
  // The pointer moved over the label (button mask, shift mask, x and y in twips).
  std::function<void(int button, int shift, float x, float y)> MouseMove;

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;
  void ApplyColours() override;

private:
  friend class Control;
  QString caption_;
  std::vector<Control *> names_; // the controls this label names (Control::SetLabelledBy)
  int alignment_ = 0, backStyle_ = 1;
  bool wordWrap_ = true, fontBold_ = false, tabStop_ = false;
  double fontSize_ = 9;
};

// A frame: a captioned box that groups controls (their Container) and their option buttons.
class Frame : public Control {
public:
  using Control::Control;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void Sync() override;

private:
  QString caption_;
};

// The form's timer. Tick runs every Interval milliseconds while Enabled, Interval > 0 and its
// form is loaded, driven by the event loop (DoEvents lets it run). A tick that comes while the
// handler still runs is dropped.
class Timer {
public:
  explicit Timer(Form *owner = nullptr);
  ~Timer();
  Timer(const Timer &) = delete;
  Timer &operator=(const Timer &) = delete;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  std::function<void()> Tick;

private:
  friend class Form;
  void Update();
  void Fire();
  Form *owner_;
  QTimer *timer_ = nullptr;
  int interval_ = 0;
  bool enabled_ = true, running_ = false;
};

// A menu item. A caption of "-" is a separator. Items with children are submenus; a top-level
// menu's Click runs when it opens. Checked shows a tick.
class Menu {
public:
  Menu(Form *owner, const QString &caption, const QString &shortcut = QString());
  Menu(Menu *parent, const QString &caption, const QString &shortcut = QString());
  ~Menu();
  Menu(const Menu &) = delete;
  Menu &operator=(const Menu &) = delete;
  QString Caption() const { return caption_; }
  void SetCaption(const QString &text);
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  QString Shortcut() const { return shortcut_; }
  Menu *Parent() const { return parent_; }
  const std::vector<Menu *> &Items() const { return items_; }
  // Chooses the item as the user would: runs Click when the item and its menus are enabled.
  void PerformClick();
  std::function<void()> Click;

private:
  friend class Form;
  void SyncAction();
  Form *owner_;
  Menu *parent_;
  QString caption_, shortcut_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  std::vector<Menu *> items_;
  QPointer<QObject> action_; // QAction or QMenu while shown
};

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
