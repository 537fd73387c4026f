// What every control has: geometry, colours, enabled and visible, the pointer, names for a screen
// reader, keys and the widget bound while its form is shown.
#include <QCoreApplication>
#include <QWidget>

#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "platform/long_job.h"

namespace platform {

using detail::DropFocus;
using detail::FollowFocus;
using detail::kControlProperty;

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Form *owner) : owner_(owner) {
  if (owner_)
    owner_->Register(this);
}

// The label's list and the form hold plain pointers to this control, so both must let go of it
// here. A label destroyed first clears labelledBy_ itself, so either may go before the other.
Control::~Control() {
  DropFocus(this);
  if (labelledBy_)
    std::erase(labelledBy_->names_, this);
  if (owner_)
    owner_->Unregister(this);
  // Null when the widget's parent has already deleted it; with the application object gone the
  // widget is left alone.
  if (widget_ && QCoreApplication::instance())
    delete widget_.data();
}

QWidget *Control::Widget() const { return widget_.data(); }

void Control::RunGotFocus() {
  if (!GotFocus)
    return;
  // While this is set, TextBox::SetText queues its Sync instead of running it.
  inGotFocus_ = true;
  GotFocus();
  inGotFocus_ = false;
}

void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // A negative size becomes 0. Moved runs on each call, even with no widget or no change.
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
  // Setting one colour applies both: after SetForeColor(255) alone the text is red on the default
  // 0xF0F0F0. Until one is set, the widget keeps its own palette.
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
  // Leaving the old label first keeps a control from standing twice in names_ when the same label
  // is given again.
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
  // Label::SetCaption comes here for each control it names, so values are compared and only a
  // changed one is set.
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

// Handlers swallow a key by setting it to 0. A KeyDown that does so keeps KeyPress from running. A
// key without a character, such as (112, 0, 0), skips KeyPress and returns true unless KeyDown
// swallowed it.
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
  // Needs widget_ set, as CommandButton draws a pending picture only then, and comes before the
  // tool tip, which fitting a caption may change.
  Settle();
  if (!toolTip_.isEmpty())
    widget_->setToolTip(toolTip_);
  ApplyAccessibleName();
  ApplyColours();
  Sync();
  if (owner_ && owner_->filter_) {
    // Keys may arrive at an inner widget, such as the line edit of an editable combo box, so the
    // children existing now are filtered too.
    widget_->installEventFilter(owner_->filter_);
    for (QWidget *child : widget_->findChildren<QWidget *>())
      child->installEventFilter(owner_->filter_);
  }
  // Shown last, once its state is in place.
  if (widgetFollowsVisible_)
    widget_->setVisible(visible_);
}

// The control keeps its state, and a later Bind makes a new widget. widget_ is cleared first, so
// that whatever the steps below set off finds the control unbound. Deletion is deferred because
// this may run inside one of the widget's own signals, as when a click closes the form.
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

} // namespace platform
