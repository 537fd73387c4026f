#include "platform/program_end.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {
std::optional<int> g_endCode; // set by the application's own handler
QtMessageHandler g_earlierHandler = nullptr;

// The toolkit's own words for a connection that broke, which it says just before it ends the
// process (its X11 and Wayland platforms).
bool TellsOfABrokenConnection(const QString &message) {
  return message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void EndAtABrokenConnection(QtMsgType type, const QMessageLogContext &context,
                            const QString &message) {
  g_earlierHandler(type, context, message);
  if (type == QtWarningMsg && TellsOfABrokenConnection(message))
    EndNow(1);
}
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

void EndNowWhenTheDisplayConnectionBreaks() {
  if (!g_earlierHandler)
    g_earlierHandler = qInstallMessageHandler(EndAtABrokenConnection);
}

} // namespace platform
