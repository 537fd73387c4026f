// The controls a form holds: buttons, check and option boxes, lists and drop-down lists, scroll
// bars, text fields, labels and frames. Each holds its state itself and works without a widget.
#pragma once

#include "platform/control.h"

namespace platform {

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

} // namespace platform
