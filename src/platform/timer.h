// A form's timer.
#pragma once

#include "platform/window_basics.h"

namespace platform {

class Form;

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

} // namespace platform
