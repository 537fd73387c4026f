// What every control has (the base of the controls in controls.h).
#pragma once

#include "platform/window_basics.h"

namespace platform {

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

} // namespace platform
