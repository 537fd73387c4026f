// The font configuration, read early. Reading it (every configuration file and font cache of
// the system) takes a few milliseconds, needs nothing of the window system, and the first
// caption measured at start would wait for it; so it is read on a thread of its own while the
// toolkit opens its display connection.
#pragma once

#include <thread>

namespace platform {

class FontSetup {
 public:
  // Starts reading the configuration.
  FontSetup();
  // Waits for it (at the latest when the object goes).
  ~FontSetup();
  FontSetup(const FontSetup&) = delete;
  FontSetup& operator=(const FontSetup&) = delete;
  void Wait();

 private:
  std::thread reader_;
};

}  // namespace platform
