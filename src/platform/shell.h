// Opening web addresses and files with the desktop's default program, and the
// desktop folder.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace platform {

// Opens a web address ("https://...") or a local file (a path) with the
// desktop's default program; false when nothing could open it.
bool ShellOpen(const QString &target);

// Opens a web address in the desktop's browser. Only "http" and "https" addresses are
// opened (anything else, a file path included, is refused with false); the address goes to
// the desktop's URL opener, never through a command line.
bool OpenWebAddress(const QString &address);

// The user's desktop folder (the home folder when the desktop has none).
QString DesktopFolder();

// The seam: while a recorder is set, requests go to it instead of the desktop; in a headless
// run (DialogSeam::Headless) they are only recorded.
class ShellSeam {
public:
  static void SetRecorder(std::function<bool(const QUrl &)> recorder);
  static void Record(); // records every request and answers success
  static void Clear();  // back to the desktop
  static const std::vector<QUrl> &Requests();
};

} // namespace platform
