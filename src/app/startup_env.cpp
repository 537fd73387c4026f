// The parts of start-up that read the screen, the desktop and the user's store.
#include <unistd.h>

#include <QDir>
#include <memory>

#include "app/startup.h"
#include "platform/basic.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/registry.h"

namespace {
// Read only when AcquireSingleInstance gets an empty path; a path passed in wins over it.
QString g_lockPathOverride;
std::unique_ptr<platform::InstanceLock> g_instanceLock;
} // namespace

// Each pair is replaced as a whole, so one bad value discards its good partner: 0 and 20 twips per
// pixel become 15 and 15. The sizes and the divisors used below are then at least 1.
ScreenMetrics NormaliseScreen(ScreenMetrics s) {
  if (s.twipsPerPixelX < 1 || s.twipsPerPixelY < 1)
    s.twipsPerPixelX = s.twipsPerPixelY = 15;
  if (s.widthTwips < 1 || s.heightTwips < 1)
    s.widthTwips = s.heightTwips = 10000;
  return s;
}

ScreenMetrics ReadScreen() {
  ScreenMetrics s;
  s.twipsPerPixelX = platform::ScreenTwipsPerPixelX();
  s.twipsPerPixelY = platform::ScreenTwipsPerPixelY();
  s.widthTwips = platform::ScreenWidthTwips();
  s.heightTwips = platform::ScreenHeightTwips();
  return NormaliseScreen(s);
}

// With a screen of 19200 by 16200 twips, 15 twips per pixel and a form of 6200 by 7720, t is 9600
// - 6200 = 3400, so left is 3400 - 1700 = 1700, and top is 8100 - 7720 + 900 = 1280.
WindowSpot PlaceMainWindow(const ScreenMetrics &s, int formWidth, int formHeight) {
  using platform::RoundHalfEven;
  WindowSpot spot;
  const long long t = RoundHalfEven(s.widthTwips / 2.0 - formWidth);
  spot.left = static_cast<int>(t - RoundHalfEven(t / 2.0));
  // On a small screen t can be negative; the window then starts 10 pixels from the left edge.
  if (spot.left < 10 * s.twipsPerPixelX)
    spot.left = 10 * s.twipsPerPixelX;
  spot.top =
      static_cast<int>(RoundHalfEven(s.heightTwips / 2.0 - formHeight + 60.0 * s.twipsPerPixelY));
  if (spot.top < s.twipsPerPixelY)
    spot.top = s.twipsPerPixelY;
  return spot;
}

// The width is rounded before the test, so at 15 twips per pixel 12457 twips (830.47) still count
// as narrow and 12458 (830.53) do not. The height is compared unrounded.
bool NarrowModelWindow(const ScreenMetrics &s) {
  if (platform::RoundHalfEven(static_cast<double>(s.widthTwips) / s.twipsPerPixelX) <= 830)
    return true;
  return static_cast<double>(s.heightTwips) / s.twipsPerPixelY < 540 || s.twipsPerPixelX < 15;
}

bool AcquireSingleInstance(const QString &lockPath) {
  QString path = lockPath.isEmpty() ? g_lockPathOverride : lockPath;
  if (path.isEmpty())
    path = QDir::tempPath() + QStringLiteral("/kirevo2-") + QString::number(::getuid()) +
           QStringLiteral(".lock");
  // The lock lasts as long as the instance; the system drops the one of a program that died.
  auto lock = std::make_unique<platform::InstanceLock>(path);
  // The new lock is stored only once it is held, so a failed attempt leaves g_instanceLock as it
  // was.
  if (!lock->Held())
    return false;
  g_instanceLock = std::move(lock);
  return true;
}

void ReleaseSingleInstance() { g_instanceLock.reset(); }

void SetInstanceLockForTests(const QString &lockPath) { g_lockPathOverride = lockPath; }

QString ProgramFolder() { return platform::InstallFolder(); }

std::optional<unsigned> ReadThemeValue() {
  return platform::RegGetDword(
      QString::fromLatin1(platform::kHKeyCurrentUser),
      QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QStringLiteral("AppsUseLightTheme"));
}

bool WriteInstallationRecord(const QString &appPath) {
  try {
    return platform::WriteInstallationRecord(appPath, QStringLiteral("4"));
  } catch (...) {
    return false;
  }
}
