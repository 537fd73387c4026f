// The window of a form and the filter that turns its widgets' events into the form's events, and
// the bookkeeping of the activations the program asked for (not for the program).
#pragma once

#include <QCloseEvent>
#include <QMainWindow>
#include <QMoveEvent>
#include <QResizeEvent>
#include <vector>

#include "platform/forms.h"

namespace platform {

namespace detail {
// The window the program asked for last, by showing it or by giving it the focus.
extern Form *g_lastAsked;
// The windows shown onto the screen and not yet active since.
extern std::vector<Form *> g_arriving;
// Forgets `f` as arriving (it went from the screen, or was active); true when it was.
bool NoLongerArriving(const Form *f);
} // namespace detail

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
  void changeEvent(QEvent *e) override;

private:
  Form *form_;
};

class FormEventFilter : public QObject {
public:
  explicit FormEventFilter(Form *form) : form_(form) {}
  Form *form_;
  bool afterDoubleClick_ = false;

  bool eventFilter(QObject *watched, QEvent *e) override;
};

} // namespace platform
