#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

#include "platform/dialogs.h"
#include "platform/files.h"

namespace platform {

namespace {
std::function<bool(const QUrl &)> &Recorder() {
  static std::function<bool(const QUrl &)> r;
  return r;
}
std::vector<QUrl> &RequestLog() {
  static std::vector<QUrl> log;
  return log;
}

QUrl ToUrl(const QString &target) {
  const QUrl url(target, QUrl::StrictMode);
  // A scheme of one letter is a drive, not a scheme; anything without a scheme
  // is a path.
  if (url.isValid() && url.scheme().size() > 1)
    return url;
  return QUrl::fromLocalFile(RealPath(target));
}

bool OpenUrl(const QUrl &url) {
  if (Recorder())
    return Recorder()(url);
  // A headless run (the tests) never starts a desktop program: the request is only recorded.
  if (DialogSeam::Headless()) {
    RequestLog().push_back(url);
    return true;
  }
  return QDesktopServices::openUrl(url);
}
} // namespace

bool ShellOpen(const QString &target) {
  if (target.trimmed().isEmpty())
    return false;
  return OpenUrl(ToUrl(target.trimmed()));
}

bool OpenWebAddress(const QString &address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  return OpenUrl(url);
}

QString DesktopFolder() {
  const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return d.isEmpty() ? QDir::homePath() : d;
}

void ShellSeam::SetRecorder(std::function<bool(const QUrl &)> recorder) {
  Recorder() = std::move(recorder);
}
void ShellSeam::Record() {
  RequestLog().clear();
  Recorder() = [](const QUrl &u) {
    RequestLog().push_back(u);
    return true;
  };
}
void ShellSeam::Clear() {
  Recorder() = nullptr;
  RequestLog().clear();
}
const std::vector<QUrl> &ShellSeam::Requests() { return RequestLog(); }

} // namespace platform
