// The updater reads the installation record the main program writes, with a reader of its own.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/registry.h"
#include "support/grab.h"
#include "updater/install_record.h"

TEST(RegistryForTheUpdater, TheUpdaterReadsWhatTheProgramWrites) {
  const QString file =
      testsupport::ScratchDir(QStringLiteral("registry_updater")) + QStringLiteral("/registry.ini");
  platform::SetRegistryFile(file);
  updater::SetRecordFile(file);
  const QString hive = QString::fromLatin1(platform::kHKeyLocalMachine);
  const QString key = QString::fromLatin1(platform::kInstallKey);
  const QString texts[] = {QStringLiteral("/home/u/紙凪 PRO/a\\b"), QStringLiteral("dword:5"),
                           QStringLiteral("a\nb\r"), QStringLiteral("x = y")};
  for (const QString &t : texts) {
    ASSERT_TRUE(platform::WriteInstallationRecord(t, QStringLiteral("4")));
    EXPECT_EQ(updater::ReadInstallValue(QStringLiteral("PATH")), t) << t.toStdString();
    EXPECT_EQ(updater::ReadInstallValue(QStringLiteral("ver")), QStringLiteral("4"));
  }
  ASSERT_TRUE(platform::RegSetDword(hive, key, QStringLiteral("VER"), 4));
  EXPECT_EQ(updater::ReadInstallValue(QStringLiteral("VER")), QStringLiteral("4"));
  platform::SetRegistryFile(QString());
  updater::SetRecordFile(QString());
}

// A record the program finds and writes again: afterwards both readers give the values the
// program wrote, and every other value reads as it did before the write.
TEST(RegistryForTheUpdater, BothReadersAgreeOnARecordFoundOnDisk) {
  const struct {
    const char *name;
    QByteArray before;
    QString otherHive, otherKey, otherName, otherValue;
  } cases[] = {
      {"the program's section again, written with slashes",
       "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/opt/old\nVER=4\n"
       "[HKEY_LOCAL_MACHINE/SoftWare/korvell/vendra/]\nPATH=/opt/stale\n",
       "", "", "", ""},
      {"a value ending in CR", QByteArray("[h\\]\np=\r\r", 9), "h", "", "p", "\r"},
      {"an escaped CR at a value's end", "[h]\np=a\\\r\r\n", "h", "", "p", "a\r"},
      {"a DWORD whose line ends in two CRs", "[h]\np=dword:0000001f\r\r\n", "h", "", "p", "31"},
  };
  const QString file = testsupport::ScratchDir(QStringLiteral("registry_updater_found")) +
                       QStringLiteral("/registry.ini");
  platform::SetRegistryFile(file);
  updater::SetRecordFile(file);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.before);
    f.close();
    if (!c.otherName.isEmpty()) {
      EXPECT_EQ(platform::RegGetString(c.otherHive, c.otherKey, c.otherName), c.otherValue);
    }
    ASSERT_TRUE(platform::WriteInstallationRecord(QStringLiteral("/opt/new"), QStringLiteral("5")));
    EXPECT_EQ(updater::ReadInstallValue(QStringLiteral("PATH")), QStringLiteral("/opt/new"));
    EXPECT_EQ(updater::ReadInstallValue(QStringLiteral("VER")), QStringLiteral("5"));
    if (!c.otherName.isEmpty()) {
      EXPECT_EQ(platform::RegGetString(c.otherHive, c.otherKey, c.otherName), c.otherValue);
      EXPECT_EQ(updater::ReadRecordValue(c.otherHive, c.otherKey, c.otherName), c.otherValue);
    }
  }
  platform::SetRegistryFile(QString());
  updater::SetRecordFile(QString());
}

// A copy of the program started with a configuration folder of its own (as scripts/run starts the
// one it builds) keeps its record there, and the updater run the same way reads it there; without
// one, or with one that is no absolute path, both keep to the user's configuration folder.
TEST(RegistryForTheUpdater, ACopyWithAConfigurationFolderOfItsOwnKeepsItsRecordThere) {
  const QString user = testsupport::ScratchDir(QStringLiteral("registry_user_config"));
  const QString own = testsupport::ScratchDir(QStringLiteral("registry_own_config"));
  const QString userRecord = user + QStringLiteral("/kirevo/registry.ini");
  const struct {
    const char *name;
    QByteArray ownFolder; // null: the value is not set
    QString record;
  } cases[] = {
      {"not set", QByteArray(), userRecord},
      {"set", own.toLocal8Bit(), own + QStringLiteral("/kirevo/registry.ini")},
      {"empty", QByteArray(""), userRecord},
      {"not absolute", QByteArray("build/config"), userRecord},
  };
  const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
  const QByteArray savedOwn = qgetenv(platform::kConfigHomeVariable);
  qputenv("XDG_CONFIG_HOME", user.toLocal8Bit());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ownFolder.isNull())
      qunsetenv(platform::kConfigHomeVariable);
    else
      qputenv(platform::kConfigHomeVariable, c.ownFolder);
    EXPECT_EQ(platform::RegistryFile(), c.record);
    EXPECT_EQ(updater::RecordFile(), c.record);
  }
  const auto restore = [](const char *name, const QByteArray &value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  };
  restore("XDG_CONFIG_HOME", savedXdg);
  restore(platform::kConfigHomeVariable, savedOwn);
  EXPECT_STREQ(platform::kConfigHomeVariable, updater::kConfigHomeVariable);
}
