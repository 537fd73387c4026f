// Commands a user gives while a long job runs, and the sender that gives them at every moment the
// job lets events run.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "editor/form1.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "view/model_window.h"

namespace jobtest {

struct Command {
  const char *name;
  std::function<void()> send;
};

// The window's shortcut as the key reaches it: the window is the active one, as when the user
// presses the keys over it.
inline void PressShortcut(platform::Form &form, Qt::Key key) {
  QWidget *w = form.Window();
  if (!w || !w->isVisible())
    return;
  QApplication::setActiveWindow(w);
  QTest::keyClick(w, key, Qt::ControlModifier);
}

inline void CloseByItsBox(platform::Form &form) {
  if (QWidget *w = form.Window(); w && w->isVisible())
    w->close();
}

// The commands of the main window and the model window that would start a job of their own, end
// the program or take the model window away from the job.
inline std::vector<Command> Commands() {
  return {
      {"menu モデルの保存", [] { TheForm1().model_save.PerformClick(); }},
      {"shortcut Ctrl+S", [] { PressShortcut(TheForm1(), Qt::Key_S); }},
      {"button モデルの保存", [] { TheForm1().Command15.PerformClick(); }},
      {"menu 開く", [] { TheForm1().model_load.PerformClick(); }},
      {"shortcut Ctrl+O", [] { PressShortcut(TheForm1(), Qt::Key_O); }},
      {"button 図面作成", [] { TheForm1().me3.PerformClick(); }},
      {"menu ソフトの終了", [] { TheForm1().programend.PerformClick(); }},
      {"close box of the main window", [] { CloseByItsBox(TheForm1()); }},
      {"close box of the model window", [] { CloseByItsBox(TheModel()); }},
  };
}

// The user's ways of stopping a job in its own dialog: Escape, and the dialog's close box.
struct Answer {
  const char *name;
  std::function<void(platform::Form &)> answer;
};
inline std::vector<Answer> StoppingAnswers() {
  return {
      {"Escape", [](platform::Form &f) { QTest::keyClick(f.Window(), Qt::Key_Escape); }},
      {"the close box", [](platform::Form &f) { f.Window()->close(); }},
  };
}

// Gives `command` each time pending events run, from its construction to its end, once at a time
// (a command that itself lets events run is not given again inside itself). While a window is
// shown modal the user reaches no other window, and nothing is given. An end of the program
// meanwhile is counted, not made.
class Sender {
public:
  explicit Sender(std::function<void()> command)
      : command_(std::move(command)), programEnd_(platform::ProgramEndHandler()) {
    platform::ProgramEndHandler() = [this](int) { ++ends_; };
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (inside_ || QApplication::activeModalWidget())
        return;
      inside_ = true;
      ++sent_;
      command_();
      inside_ = false;
    });
    timer_.start();
  }
  ~Sender() {
    timer_.stop();
    platform::ProgramEndHandler() = programEnd_;
  }
  int Sent() const { return sent_; }
  int Ends() const { return ends_; }
  Sender(const Sender &) = delete;
  Sender &operator=(const Sender &) = delete;

private:
  std::function<void()> command_;
  std::function<void(int)> programEnd_;
  QTimer timer_;
  bool inside_ = false;
  int sent_ = 0, ends_ = 0;
};

} // namespace jobtest
