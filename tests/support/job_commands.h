// Commands a user gives while a long job runs, and the sender that gives them at every moment the
// job lets events run.
#pragma once

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "editor/form1.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "view/model_window.h"

namespace jobtest {

struct Command {
  std::string name;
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

// The user's input to the windows, given to the control's widget as the window system gives it.
inline void KeyOn(platform::Control &c, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  if (QWidget *w = c.Widget(); w && w->isVisible())
    QTest::keyClick(w, key, modifiers);
}

inline void MouseOn(platform::Control &c, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QWidget *w = c.Widget();
  if (!w || !w->isVisible())
    return;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline QPoint Middle(platform::Control &c) {
  QWidget *w = c.Widget();
  return w ? w->rect().center() : QPoint();
}

inline void ClickOn(platform::Control &c) {
  MouseOn(c, QEvent::MouseButtonPress, Middle(c), Qt::LeftButton);
  MouseOn(c, QEvent::MouseButtonRelease, Middle(c), Qt::NoButton);
}

// A press in the middle, moves of 8 pixels at a time to the right, the release.
inline void DragOn(platform::Control &c) {
  QPoint at = Middle(c);
  MouseOn(c, QEvent::MouseButtonPress, at, Qt::LeftButton);
  for (int step = 0; step < 4; ++step) {
    at += QPoint(8, 0);
    MouseOn(c, QEvent::MouseMove, at, Qt::LeftButton);
  }
  MouseOn(c, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Files dropped from the shell, entering the control and let go over its middle.
inline void DropOn(platform::Control &c, const QString &path) {
  QWidget *w = c.Widget();
  if (!w || !w->isVisible())
    return;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(Middle(c), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(QPointF(Middle(c)), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
}

// Every key the key handlers of the main window (its canvas among them) and of the model view
// act on, but Escape, and a key none of them acts on; a click and a drag on the view, the zoom
// box of the model window, and `dropped` dropped on the view and on the canvas.
inline std::vector<Command> Inputs(const QString &dropped) {
  struct Key {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  static const Key kKeys[] = {
      {"Right", Qt::Key_Right, {}},
      {"Left", Qt::Key_Left, {}},
      {"Up", Qt::Key_Up, {}},
      {"Down", Qt::Key_Down, {}},
      {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
      {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
      {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
      {"Return", Qt::Key_Return, {}},
      {"Space", Qt::Key_Space, {}},
      {"PageDown", Qt::Key_PageDown, {}},
      {"PageUp", Qt::Key_PageUp, {}},
      {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
      {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
      {"Menu", Qt::Key_Menu, {}},
      {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
      {"Home", Qt::Key_Home, {}},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"F", Qt::Key_F, {}},
      {"Shift+F", Qt::Key_F, Qt::ShiftModifier},
      {"V", Qt::Key_V, {}},
      {"Shift+V", Qt::Key_V, Qt::ShiftModifier},
      {"s", Qt::Key_S, {}},
  };
  std::vector<Command> inputs;
  for (const Key &k : kKeys) {
    inputs.push_back({std::string(k.name) + " on the view",
                      [k] { KeyOn(TheModel().medit, k.key, k.modifiers); }});
    inputs.push_back({std::string(k.name) + " on the canvas",
                      [k] { KeyOn(TheForm1().Picture4, k.key, k.modifiers); }});
  }
  inputs.push_back({"click on the view", [] { ClickOn(TheModel().medit); }});
  inputs.push_back({"drag on the view", [] { DragOn(TheModel().medit); }});
  inputs.push_back({"zoom box", [] { ClickOn(TheModel().Check1); }});
  inputs.push_back({"drop on the view", [dropped] { DropOn(TheModel().medit, dropped); }});
  inputs.push_back({"drop on the canvas", [dropped] { DropOn(TheForm1().Picture4, dropped); }});
  return inputs;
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
