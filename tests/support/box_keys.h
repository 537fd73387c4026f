// Message boxes answered on the screen by Enter alone: each box that opens is looked at as a user
// meets it (which button has the focus, what a screen reader is told of it) and then gets one
// Enter on the focused control, with no other key before it.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/dialogs.h"

namespace testsupport {

struct BoxMet {
  QString text;    // the box's text
  QString focused; // the text of the button that had the focus when the box opened
  QString heard;   // the accessible name of the focused control
};

// While it lives, message boxes are put on the screen (not answered by the seam) and each is
// answered by Enter.
class EnterAnswersBoxes {
public:
  EnterAnswersBoxes() {
    platform::DialogSeam::SetHeadless(false);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(20);
  }
  ~EnterAnswersBoxes() { platform::DialogSeam::SetHeadless(true); }
  EnterAnswersBoxes(const EnterAnswersBoxes &) = delete;
  EnterAnswersBoxes &operator=(const EnterAnswersBoxes &) = delete;

  const std::vector<BoxMet> &Met() const { return met_; }

private:
  void Look() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box == answered_ || !box->isVisible())
      return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != box)
      return; // not yet active
    BoxMet m{box->text(), {}, {}};
    if (auto *button = qobject_cast<QAbstractButton *>(focus))
      m.focused = button->text();
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(focus))
      m.heard = a->text(QAccessible::Name);
    met_.push_back(m);
    answered_ = box;
    QTest::keyClick(focus, Qt::Key_Return);
  }

  QTimer timer_;
  QPointer<QMessageBox> answered_;
  std::vector<BoxMet> met_;
};

} // namespace testsupport
