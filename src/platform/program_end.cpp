#include "platform/program_end.h"

#include <QCoreApplication>

namespace platform {

std::function<void(int)> &ProgramEndHandler() {
  static std::function<void(int)> handler = [](int code) { QCoreApplication::exit(code); };
  return handler;
}

} // namespace platform
