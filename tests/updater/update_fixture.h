// A scratch machine for the updater: an update package, a program folder, the installation
// record and the installations the tests lay out.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "updater/install_record.h"

namespace updatertest {

// Every file below a folder, by its path relative to the folder, with its content.
using Tree = std::map<QString, QByteArray>;

inline Tree ReadTree(const QString &folder) {
  Tree tree;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    tree[QDir(folder).relativeFilePath(path)] = f.readAll();
  }
  return tree;
}

inline void WriteFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline const QByteArray kManifest = "# program files of this package\r\n"
                                    "kirevo2.exe    kirevo2\r\n"
                                    "blank300.bmp   blank300.bmp\r\n"
                                    "freeimage.dll  libfreeimage.so.3\r\n";

// The package's files and an installation's files before the update.
inline const Tree kPackage = {
    {"up/manifest.txt", kManifest},   {"up/kirevo2", "new program"},
    {"up/blank300.bmp", "new blank"}, {"up/libfreeimage.so.3", "new library"},
    {"Model/a.tmo", "new a"},         {"Model/sub/deep/b.tmo", "new b"},
    {"kirevo_update", "the updater"},
};
inline const Tree kInstallation = {
    {"kirevo2", "old program"}, {"blank300.bmp", "old blank"}, {"libfreeimage.so.3", "old library"},
    {"model/a.tmo", "old a"},   {"model/keep.tmo", "keep"},    {"moyou/system.ttx", "patterns"},
};

class UpdaterTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const auto &[path, bytes] : kPackage)
      WriteFile(Package() + "/" + path, bytes);
    QDir().mkpath(ProgramFiles());
    qputenv(updater::kProgramFilesVariable, ProgramFiles().toUtf8());
    updater::SetRecordFile(root_.path() + "/config/kirevo/registry.ini");
  }
  void TearDown() override {
    qunsetenv(updater::kProgramFilesVariable);
    updater::SetRecordFile(QString());
  }

  QString Package() const { return root_.path() + "/package"; }
  QString ProgramFiles() const { return root_.path() + "/programs"; }
  QString DefaultInstall() const { return ProgramFiles() + "/Verdalis PRO"; }
  QString OtherInstall() const { return root_.path() + "/elsewhere"; }
  QString KeepFolder() const { return ProgramFiles() + "/vrdl_pro_temp3"; }
  QString Root() const { return root_.path(); }

  static void MakeInstallation(const QString &folder) {
    for (const auto &[path, bytes] : kInstallation)
      WriteFile(folder + "/" + path, bytes);
  }
  // The record as the main program writes it; an absent value is left out.
  void WriteRecord(const QString &path, const QString &version, bool withPath = true,
                   bool withVersion = true) {
    QByteArray text = "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\n";
    if (withPath)
      text += "PATH=" + path.toUtf8() + "\n";
    if (withVersion)
      text += "VER=" + version.toUtf8() + "\n";
    WriteFile(updater::RecordFile(), text);
  }

  // An installation after a merge of the package's models, with or without new program files.
  static Tree Updated(bool programFiles) {
    Tree t = kInstallation;
    t["model/a.tmo"] = "new a";
    t["model/sub/deep/b.tmo"] = "new b";
    if (programFiles) {
      t["kirevo2"] = "new program";
      t["blank300.bmp"] = "new blank";
      t["libfreeimage.so.3"] = "new library";
    }
    return t;
  }

private:
  QTemporaryDir root_;
};

} // namespace updatertest
