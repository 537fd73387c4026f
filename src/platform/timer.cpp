/*
 * Runs a handler at a set interval on a QTimer made when first needed; the setters only store
 * their value and leave starting or stopping to Update.
 */
#include <QCoreApplication>
#include <QTimer>

#include "platform/forms.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer(Form *owner) : owner_(owner) {
  if (owner_)
    owner_->timers_.push_back(this);
}

Timer::~Timer() {
  if (owner_) {
    auto &t = owner_->timers_;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
  }
  if (timer_ && QCoreApplication::instance())
    delete timer_;
}

void Timer::SetInterval(int ms) {
  // A negative interval is stored as 0, which Update takes as stopped.
  interval_ = std::max(0, ms);
  Update();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Update();
}

void Timer::Update() {
  const bool run = enabled_ && interval_ > 0 && (!owner_ || owner_->Loaded());
  if (!run) {
    if (timer_)
      timer_->stop();
    return;
  }
  // Without an application object nothing starts; the stored settings wait for a later Update.
  if (!QCoreApplication::instance())
    return;
  if (!timer_) {
    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, [this] { Fire(); });
  }
  // Setting the interval or enabling restarts the count, as the toolkit's timer does.
  timer_->start(interval_);
}

void Timer::Fire() {
  // A handler that runs the event loop can bring a timeout back in here before it returns.
  if (running_ || !Tick)
    return;
  running_ = true;
  Tick();
  running_ = false;
}

} // namespace platform
