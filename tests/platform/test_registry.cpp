// The installation record and the theme value in the configuration file.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/registry.h"
#include "support/grab.h"

using namespace platform;

namespace {

const QString kLm = QString::fromLatin1(kHKeyLocalMachine);
const QString kCu = QString::fromLatin1(kHKeyCurrentUser);

// Each test works on a file in a scratch folder named after the test, so no test reads what
// another wrote. The file in use is a setting of the whole process, which is why TearDown puts it
// back to the default.
class RegistryTest : public testing::Test {
protected:
  void SetUp() override {
    file_ = testsupport::ScratchDir(
                QStringLiteral("registry_") +
                QLatin1String(testing::UnitTest::GetInstance()->current_test_info()->name())) +
            QStringLiteral("/kirevo/registry.ini");
    SetRegistryFile(file_);
  }
  void TearDown() override { SetRegistryFile(QString()); }
  // A file that cannot be opened, such as one not written yet, reads as empty text.
  QByteArray Text() const {
    QFile f(file_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString file_;
};

} // namespace

TEST_F(RegistryTest, InstallationRecordAsTheUpdaterReadsIt) {
  // Reading before the first write must give no value at all, not an empty one.
  EXPECT_FALSE(RegGetString(kLm, QString::fromLatin1(kInstallKey), QStringLiteral("PATH")));
  ASSERT_TRUE(WriteInstallationRecord(QStringLiteral("/opt/old"), QStringLiteral("4")));
  // The second write must replace the first; the text compared below would show a leftover
  // /opt/old or a doubled section.
  ASSERT_TRUE(WriteInstallationRecord(QStringLiteral("/opt/kirevo"), QStringLiteral("4")));
  // Names compare without case, and the key may be written with either separator.
  EXPECT_EQ(RegGetString(kLm, QStringLiteral("SOFTWARE\\Korvell\\VENDRA"), QStringLiteral("path")),
            QStringLiteral("/opt/kirevo"));
  EXPECT_EQ(RegGetString(QStringLiteral("hkey_local_machine"),
                         QStringLiteral("software/korvell/vendra"), QStringLiteral("Ver")),
            QStringLiteral("4"));
  EXPECT_TRUE(RegKeyExists(kLm, QStringLiteral("Software\\Korvell\\Vendra\\")));
  // The file holds one section with each value once.
  EXPECT_EQ(Text(), QByteArray("[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\n"
                               "PATH=/opt/kirevo\nVER=4\n\n"));
}

TEST_F(RegistryTest, MissingKeysAndValuesReadAsAbsent) {
  ASSERT_TRUE(WriteInstallationRecord(QStringLiteral("/opt/kirevo"), QStringLiteral("4")));
  // Each read is wrong in one respect: another hive, the parent key, a name that only begins like
  // a stored one, a text asked for as a number, a key beside the real one.
  EXPECT_FALSE(RegGetString(kCu, QString::fromLatin1(kInstallKey), QStringLiteral("PATH")));
  EXPECT_FALSE(RegGetString(kLm, QStringLiteral("SoftWare\\korvell"), QStringLiteral("PATH")));
  EXPECT_FALSE(RegGetString(kLm, QString::fromLatin1(kInstallKey), QStringLiteral("PATHX")));
  EXPECT_FALSE(RegGetDword(kLm, QString::fromLatin1(kInstallKey), QStringLiteral("PATH")));
  EXPECT_FALSE(RegKeyExists(kLm, QStringLiteral("SoftWare\\other")));
}

TEST_F(RegistryTest, ValuesRoundTrip) {
  const QString theme =
      QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
  // Zero is a value like any other and must not read as absent. The next one, 0xDEADBEEF, has its
  // top bit set, so it would come back changed if it went through a signed 32-bit number.
  ASSERT_TRUE(RegSetDword(kCu, theme, QStringLiteral("AppsUseLightTheme"), 0));
  EXPECT_EQ(RegGetDword(kCu, theme, QStringLiteral("appsuselighttheme")), 0u);
  ASSERT_TRUE(RegSetDword(kCu, theme, QStringLiteral("AppsUseLightTheme"), 0xDEADBEEF));
  EXPECT_EQ(RegGetDword(kCu, theme, QStringLiteral("AppsUseLightTheme")), 0xDEADBEEFu);
  // A number read as text comes in decimal: 0xDEADBEEF is 3735928559.
  EXPECT_EQ(RegGetString(kCu, theme, QStringLiteral("AppsUseLightTheme")),
            QStringLiteral("3735928559"));

  // Texts that a plain name=value line could not carry as they are: line ends, a text that looks
  // like a stored number, an equals sign, section brackets. Each overwrites the one before under
  // the same name.
  const QString texts[] = {QStringLiteral("C:\\Program Files\\Verdalis PRO"),
                           QStringLiteral("a\nb\r"),
                           QStringLiteral("dword:5"),
                           QString(),
                           QStringLiteral("紙凪 = 4"),
                           QStringLiteral("[x]")};
  for (const QString &t : texts) {
    ASSERT_TRUE(RegSetString(kLm, QStringLiteral("SoftWare\\test"), QStringLiteral("v"), t));
    EXPECT_EQ(RegGetString(kLm, QStringLiteral("SoftWare\\test"), QStringLiteral("v")), t)
        << t.toStdString();
  }
  EXPECT_FALSE(RegGetDword(kLm, QStringLiteral("SoftWare\\test"), QStringLiteral("v")));
  // Names that would not read back as names are refused.
  for (const char *bad : {"", "a=b", "[a", ";a", "a\nb"})
    EXPECT_FALSE(RegSetString(kLm, QStringLiteral("SoftWare\\test"), QLatin1String(bad),
                              QStringLiteral("x]")))
        << bad;
  // The refused names wrote nothing, so the last text of the loop, [x], is still there.
  EXPECT_EQ(RegGetString(kLm, QStringLiteral("SoftWare\\test"), QStringLiteral("v")), texts[5]);
}

TEST_F(RegistryTest, SettingAValueItAlreadyHasLeavesTheFileAlone) {
  const QString key = QStringLiteral("Software\\test");
  ASSERT_TRUE(RegSetString(kCu, key, QStringLiteral("name"), QStringLiteral("same")));
  {
    // A line added by hand marks the file: it survives as long as nothing is written and is lost
    // when the file is written anew from its values.
    QFile f(file_);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("; kept while nothing changes\n");
  }
  // NAME finds the value stored as name, and the text is the same, so this succeeds without
  // writing.
  EXPECT_TRUE(RegSetString(kCu, key, QStringLiteral("NAME"), QStringLiteral("same")));
  EXPECT_TRUE(Text().contains("; kept while nothing changes"));
  EXPECT_TRUE(RegSetString(kCu, key, QStringLiteral("name"), QStringLiteral("other")));
  EXPECT_FALSE(Text().contains("; kept while nothing changes"));
  EXPECT_EQ(RegGetString(kCu, key, QStringLiteral("name")), QStringLiteral("other"));
}

TEST_F(RegistryTest, AnUnwritableFileFailsQuietly) {
  // No folder can be made under /proc, so the write fails whatever rights the test runs with.
  SetRegistryFile(QStringLiteral("/proc/kirevo/registry.ini"));
  EXPECT_FALSE(WriteInstallationRecord(QStringLiteral("/opt/kirevo"), QStringLiteral("4")));
  EXPECT_FALSE(RegGetString(kLm, QString::fromLatin1(kInstallKey), QStringLiteral("PATH")));
}

TEST_F(RegistryTest, DefaultFileIsInTheConfigurationFolder) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  const QString config = testsupport::ScratchDir(QStringLiteral("registry_config"));
  qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
  // A null name drops the fixture's file, so the path is worked out from XDG_CONFIG_HOME, which
  // has to be set by then.
  SetRegistryFile(QString());
  EXPECT_EQ(RegistryFile(), config + QStringLiteral("/kirevo/registry.ini"));
  EXPECT_TRUE(WriteInstallationRecord(QStringLiteral("/opt/kirevo"), QStringLiteral("4")));
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("/kirevo/registry.ini")));
  // A null value means the variable was not set, which differs from set but empty; each is put
  // back as it was.
  if (saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
}
