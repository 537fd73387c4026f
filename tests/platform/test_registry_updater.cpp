// The updater reads the installation record the main program writes, with a reader of its own.
#include <gtest/gtest.h>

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
