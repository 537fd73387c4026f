#include "app/package_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QTemporaryDir>
#include <optional>

#include "app/choose_and_read.h"
#include "app/model_file.h"
#include "app/open_by_type.h"
#include "app/package_pair.h"
#include "app/package_save.h"
#include "app/replacement_record.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/lha.h"
#include "platform/long_job.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/animation.h"
#include "view/preview_window.h"

namespace {

QString TempFile(const QString &name) {
  QString folder = TempFolder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + name;
}

void ShowArchiverError(const QString &message) {
  platform::MsgBox(QStringLiteral("エラーが起きました。\r\r") + message,
                   platform::kCritical | platform::kOkOnly);
}

// Moves every file of `from` into `to`, replacing a file of the same name in any case.
bool MoveFilesInto(const QString &from, const QString &to) {
  // The files of `to` by their case-folded names, so that each file moved in finds the ones it
  // replaces at once, however many there are.
  QMultiHash<QString, QString> existing;
  for (const QString &old : QDir(to).entryList(QDir::Files | QDir::Hidden | QDir::System))
    existing.insert(old.toCaseFolded(), old);
  for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    for (const QString &old : existing.values(name.toCaseFolded()))
      if (old != name)
        QFile::remove(to + '/' + old);
    if (std::rename(QFile::encodeName(from + '/' + name).constData(),
                    QFile::encodeName(to + '/' + name).constData()) != 0)
      return false;
  }
  return true;
}

// What a save of the package `archive` (a real path), stopped half-way, left beside it: a
// replacement it had begun is finished, so that the package opened is the one the save made, and
// the files the user never sees go.
void PutPackageRight(const QString &archive) {
  if (!archive.endsWith(QStringLiteral(".lzh"), Qt::CaseInsensitive))
    return;
  const QString absolute = QFileInfo(archive).absoluteFilePath();
  const QString thumbnail = absolute.left(absolute.size() - 3) + QStringLiteral("jpg");
  const std::optional<PackagePair> pair = PairOf(absolute, platform::RealPath(thumbnail));
  if (pair && PutPairRight(*pair))
    ForgetReplacement(absolute);
}

} // namespace

bool EmptyTempFolderOf(const QStringList &patterns) {
  bool ok = true;
  for (const QString &pattern : patterns)
    if (platform::DeleteFiles(TempFile(pattern)) < 0)
      ok = false;
  return ok;
}

bool ExtractModelArchive(const QString &path) {
  const QString archive = platform::RealPath(path);
  const QString temp = platform::RealPath(TempFolder);
  PutPackageRight(archive);
  // Everything goes into a fresh hidden folder inside the temporary folder first, so that a broken
  // or refused archive leaves the temporary folder as it was.
  QTemporaryDir staging(temp + QStringLiteral("/.package-XXXXXX"));
  if (!staging.isValid()) {
    ShowArchiverError(QStringLiteral("展開用のフォルダを作れません"));
    return false;
  }
  QStringList refused{kPackageCopyName};
  if (!GifFrameFile.isEmpty())
    refused << GifFrameFile;
  const platform::LhaStatus status = platform::LhaExtract(archive, staging.path(), refused);
  if (!status.ok()) {
    ShowArchiverError(status.message);
    return false;
  }
  // The package's own copy stays beside what it held until the next extraction.
  platform::CopyFile(archive, staging.path() + QLatin1Char('/') + kPackageCopyName);

  ClearAnimation();
  const bool emptied = EmptyTempFolderOf({QStringLiteral("*.tmo"), QStringLiteral("*.ttx"),
                                          QStringLiteral("*.bmp"), QStringLiteral("*.lzh")});
  platform::DoEvents();
  if (!emptied || !MoveFilesInto(staging.path(), temp)) {
    ShowGuide(kGuideCancelled);
    return false;
  }
  return true;
}

void OpenModelPackage(const QString &path) {
  if (ExtractModelArchive(path))
    OpenPathByType(TempFolder);
}

void OpenDroppedFiles(const QStringList &paths) {
  if (paths.isEmpty())
    return;
  const platform::LongJob job;
  const QString workingFolder = platform::WorkingFolder();
  platform::DoEvents();
  QString path = paths.first();
  // A library thumbnail opens the package of the same stem.
  if (path.right(3).toLower() == QLatin1String("jpg")) {
    const QString package = path.left(path.size() - 3) + QStringLiteral("lzh");
    if (CheckFileExists(package) == 0)
      path = package;
  }
  const QString kind = path.right(3).toLower();
  if (kind == QLatin1String("lzh")) {
    PatternEntryCheck = 0;
    if (!ExtractModelArchive(path)) {
      platform::SetWorkingFolder(workingFolder);
      return;
    }
    path = TempFolder;
  } else {
    PatternEntryCheck = 1;
    // A solid file or an animation joins the current model, whose pattern pictures live in the
    // temporary folder: those drops leave it alone.
    if (kind != QLatin1String("tob") && kind != QLatin1String("toa"))
      EmptyTempFolderOf(
          {QStringLiteral("*.tmo"), QStringLiteral("*.ttx"), QStringLiteral("*.bmp")});
    platform::DoEvents();
  }
  OpenPathByType(path);
  PatternEntryCheck = 0;
  platform::SetWorkingFolder(workingFolder);
}

void OpenModelCommand() {
  const platform::LongJob job;
  const int16_t mode = DisplayMode;
  DisplayMode = 1;
  ApplyEditModePen();
  const bool previewWasVisible = PreviewWindowVisible();
  if (previewWasVisible)
    HidePreviewWindow();
  int16_t dialogMode = 0;
  QString path = QStringLiteral(" ");
  LoadModelFile(dialogMode, path);
  ClearAnimation();
  if (previewWasVisible) {
    platform::DoEvents();
    ClearPreview();
  }
  DisplayMode = mode;
  ApplyEditModePen();
  if (!ModelName.isEmpty())
    ShowGuide(kGuidePrintTheModel);
  if (!ModelText1.isEmpty())
    ShowGuideLabelText(QStringLiteral("　") + ModelText1 +
                       QStringLiteral("です。モデルを印刷するときは「印刷」をクリックします。"));
}
