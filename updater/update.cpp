/*
 * Decides where the package goes and what the closing box says about it. RunUpdate reads the
 * manifest first, because its main program name is what HoldsMainProgram looks for, then tries the
 * default folder and after it the recorded PATH. Without a match KeepPackage stores the package;
 * with one the models are merged and, if the record has a VER, the program files are replaced. The
 * UpdateResult filled on the way is what OutcomeIcon and OutcomeLines turn into the box.
 */
#include "updater/update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "updater/install_record.h"
#include "updater/manifest.h"
#include "updater/update_files.h"

namespace updater {

namespace {

// An installation is an existing folder, named by an absolute path, holding the main program.
bool HoldsMainProgram(const QString &folder, const QString &mainProgram) {
  return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() &&
         QFileInfo(ChildPath(folder, mainProgram)).isFile();
}

// Replaces the installation's program files by the package's, all or none.
QString ReplaceProgramFiles(const QString &upFolder, const QString &installDir,
                            const Manifest &manifest) {
  // Both lists are built in step, as entry i of one replaces entry i of the other; ChildPath
  // settles on an entry that differs in case if the exact name is absent.
  QStringList sources, targets;
  for (const ProgramFile &f : manifest.files) {
    sources << ChildPath(upFolder, f.localName);
    targets << ChildPath(installDir, f.localName);
  }
  return ReplaceFilesTogether(sources, targets);
}

// With no installation the package is kept in the program folder, where a later installation
// takes it up; the set-up files of an earlier package kept there go first.
void KeepPackage(const QString &packageFolder, const QString &programFiles) {
  const QString keep = programFiles + QLatin1Char('/') + QLatin1String(kKeepFolder);
  if (FolderExists(keep)) {
    // Just these three names are removed; other files kept earlier stay, unless the copy below
    // replaces them by name.
    for (const char *name : {"setup.msi", "setup.ini", "setup.exe"})
      QFile::remove(keep + QLatin1Char('/') + QLatin1String(name));
  }
  CopyFolderTree(packageFolder, keep, false);
}

} // namespace

UpdateResult RunUpdate(const QString &packageFolder) {
  UpdateResult result;
  const QString upFolder = ChildPath(packageFolder, QStringLiteral("up"));
  const QString manifestPath = ChildPath(upFolder, QLatin1String(kManifestName));
  const std::optional<Manifest> manifest = ReadManifest(manifestPath);
  if (!manifest) {
    result.outcome = UpdateOutcome::ManifestUnreadable;
    result.file = manifestPath;
    return result;
  }

  const QString programFiles = ReadProgramFilesPath();
  bool found = false;
  if (!programFiles.isEmpty()) {
    result.installDir = programFiles + QLatin1Char('/') + QLatin1String(kDefaultInstallFolder);
    found = HoldsMainProgram(result.installDir, manifest->MainProgram());
  }
  if (!found) {
    const QString recorded = ReadInstallValue(QStringLiteral("PATH"));
    if (!recorded.isEmpty()) {
      result.installDir = QDir::cleanPath(recorded);
      found = HoldsMainProgram(result.installDir, manifest->MainProgram());
    }
  }

  if (!found) {
    // installDir may still name a candidate that failed the check, and the result must not report
    // it as an installation.
    result.installDir.clear();
    result.outcome = UpdateOutcome::NotFound;
    if (!programFiles.isEmpty())
      KeepPackage(packageFolder, programFiles);
    return result;
  }

  CopyFolderTree(ChildPath(packageFolder, QStringLiteral("Model")),
                 ChildPath(result.installDir, QStringLiteral("Model")), false);
  // An installation found in the default folder can still lack a readable record; VER is then
  // empty and the run stops after the models.
  if (ReadInstallValue(QStringLiteral("VER")).isEmpty()) {
    result.outcome = UpdateOutcome::NotInstalled;
    return result;
  }
  // An empty text means that every file was replaced; otherwise it names the one that failed.
  result.file = ReplaceProgramFiles(upFolder, result.installDir, *manifest);
  result.outcome =
      result.file.isEmpty() ? UpdateOutcome::Updated : UpdateOutcome::ProgramFilesFailed;
  return result;
}

BoxIcon OutcomeIcon(const UpdateResult &result) {
  return result.outcome == UpdateOutcome::ProgramFilesFailed ||
                 result.outcome == UpdateOutcome::ManifestUnreadable
             ? BoxIcon::Warning
             : BoxIcon::Information;
}

QStringList OutcomeLines(const UpdateResult &result) {
  switch (result.outcome) {
  case UpdateOutcome::Updated:
    return {QStringLiteral("新規モデルを確認し応じて追加"),
            QStringLiteral("ソフトウェアは最新版に更新しました")};
  case UpdateOutcome::NotInstalled:
    return {QStringLiteral("製品「紙凪」が正しく"),
            QStringLiteral("インストール(セットアップ)されていません")};
  case UpdateOutcome::NotFound:
    return {QStringLiteral("製品「紙凪」が見つかりません"),
            QStringLiteral("このツールで製品のセットはできません")};
  case UpdateOutcome::ProgramFilesFailed:
    return {QStringLiteral("新規モデルは追加しましたが、このファイルを更新できませんでした"),
            QDir::toNativeSeparators(result.file)};
  case UpdateOutcome::ManifestUnreadable:
    return {QStringLiteral("更新するファイルの一覧が読めません"),
            QDir::toNativeSeparators(result.file)};
  }
  // Each outcome returns above; this line serves a value outside the enum.
  return {};
}

} // namespace updater
