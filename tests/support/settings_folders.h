// The settings folder <config>/kirevo as a user may find it, for the tests of the program and of
// the updater alike: the records in it are read and written only where it is a real folder of
// the user's own, so that another user who lays a link there chooses nothing the program reads
// and gets nothing it writes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

enum class SettingsFolder { kOwn, kOthers, kLinkToOthers, kLinkToOwn };

struct SettingsFolderCase {
  const char *what;
  SettingsFolder kind;
  bool used; // the records in it are read and written
};

inline constexpr SettingsFolderCase kSettingsFolderCases[] = {
    {"a real folder of the user's own", SettingsFolder::kOwn, true},
    {"another user's folder", SettingsFolder::kOthers, false},
    {"a link to another user's folder", SettingsFolder::kLinkToOthers, false},
    {"a link to a folder of the user's own", SettingsFolder::kLinkToOwn, false},
};

// <root>/config/kirevo laid out as the case says, and KIREVO_CONFIG_HOME naming <root>/config
// while it lasts. `records` is the folder the records land in through it, where a test plants
// what the program or the updater must not read. Not `laid` where the tests cannot give a
// folder to another user (they do not run as root).
class LaidSettingsFolder {
public:
  static constexpr uid_t kOtherUser = 4242;

  LaidSettingsFolder(const SettingsFolderCase &c, const QString &root)
      : config_(root + QStringLiteral("/config")), kept_(qgetenv(kVariable)),
        wasSet_(qEnvironmentVariableIsSet(kVariable)) {
    QDir(root).removeRecursively();
    const QString kirevo = config_ + QStringLiteral("/kirevo");
    const bool linked =
        c.kind == SettingsFolder::kLinkToOthers || c.kind == SettingsFolder::kLinkToOwn;
    records = linked ? root + QStringLiteral("/elsewhere") : kirevo;
    QDir().mkpath(config_);
    QDir().mkpath(records);
    if (linked)
      QFile::link(records, kirevo);
    laid = c.kind == SettingsFolder::kOwn || c.kind == SettingsFolder::kLinkToOwn ||
           (::geteuid() == 0 &&
            ::chown(QFile::encodeName(records).constData(), kOtherUser, kOtherUser) == 0);
    qputenv(kVariable, QFile::encodeName(config_));
  }
  ~LaidSettingsFolder() {
    if (wasSet_)
      qputenv(kVariable, kept_);
    else
      qunsetenv(kVariable);
  }
  LaidSettingsFolder(const LaidSettingsFolder &) = delete;
  LaidSettingsFolder &operator=(const LaidSettingsFolder &) = delete;

  QString records;
  bool laid = false;

private:
  static constexpr char kVariable[] = "KIREVO_CONFIG_HOME";
  QString config_;
  QByteArray kept_;
  bool wasSet_;
};

} // namespace testsupport
