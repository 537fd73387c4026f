#include "platform/program_end.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {
std::optional<int> g_endCode; // set by the application's own handler
} // namespace

std::function<void(int)> &ProgramEndHandler() {
  static std::function<void(int)> handler = [](int code) {
    g_endCode = code;
    QCoreApplication::exit(code);
  };
  return handler;
}

void EndNowIfProgramEnded() {
  if (g_endCode)
    EndNow(*g_endCode);
}

void EndNow(int code) {
  // Nothing is left to write: the program's files are written whole when they are saved.
  std::fflush(nullptr);
  std::_Exit(code);
}

} // namespace platform
