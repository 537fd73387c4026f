#include "app/package_save.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <optional>
#include <vector>

#include "app/choose_and_read.h"
#include "app/genre_dialog.h"
#include "app/model_file.h"
#include "app/package_thumbnail.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "patterns/pattern_list.h"
#include "platform/dialogs.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/jpeg.h"
#include "platform/lha.h"
#include "platform/long_job.h"
#include "platform/sjis.h"
#include "platform/whole_file.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/preview_window.h"

namespace {

const QString kSaveTitle = QStringLiteral("モデルの保存");
const QString kSaveFilter = QStringLiteral("モデルのファイル (*.jpg)|*.jpg|");

QString TempFile(const QString &name) {
  QString folder = TempFolder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + name;
}

// A file name without folder and without its last extension.
// Only real pictures travel in a package: a list may name any file, and the package is shared.
bool DecodesAsPicture(const QString &path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  if (format != "bmp" && format != "jpeg")
    return false;
  return !reader.read().isNull();
}

bool SamePath(const QString &a, const QString &b) {
  const QFileInfo fa(a), fb(b);
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// A temporary name beside `target` that folder listings do not show; beside the file it finally
// names when `target` is a symbolic link, where the rename over it replaces that file. None when
// the links name no file that may be written.
std::optional<QString> TemporaryBeside(const QString &target) {
  const std::optional<QString> real = platform::WriteTarget(target);
  if (!real)
    return std::nullopt;
  const QFileInfo info(*real);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

bool AnyPartPresent() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      return true;
  return false;
}

void ShowSaveError(const QString &message) {
  ShowGuide(kGuideCancelled);
  platform::MsgBox(QStringLiteral("エラーが起きました。\r\r") + message,
                   platform::kCritical | platform::kOkOnly);
}

} // namespace

QString PackageStem(const QString &chosenName) {
  QString name = chosenName;
  if (!name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
    name += QStringLiteral(".jpg");
  if (name.size() >= 6 && name[name.size() - 6] == QLatin1Char('+'))
    return name.left(name.size() - 6);
  return name.left(name.size() - 4);
}

QString PackageFileName(const QString &stem, int genre, const QString &ending) {
  return stem + QLatin1Char('+') + QString::number(genre, 16).toUpper() + ending;
}

QString PatternEntryPicturePath(const QString &entry) {
  QString fields[kPatternFieldCount];
  SplitPatternEntry(entry, fields);
  return IsAbsolutePicturePath(fields[1]) ? fields[1] : QString();
}

GatherResult GatherPackageFiles(const QString &modelName) {
  GatherResult result;
  // The model file, written straight into the temporary folder.
  if (platform::DeleteFiles(TempFile(QStringLiteral("*.tmo"))) < 0) {
    result.error = QStringLiteral("一時フォルダのモデルのファイルを消せません");
    return result;
  }
  const QString modelFile = TempFile(modelName + QStringLiteral(".tmo"));
  const FileStatus written = WriteModelFile(modelFile);
  if (!written.ok()) {
    result.error = QStringLiteral("モデルのファイルを書けません: ") + modelFile;
    return result;
  }

  // The pattern list, and the pictures it names by absolute paths.
  if (platform::DeleteFiles(TempFile(QStringLiteral("*.ttx"))) < 0) {
    result.error = QStringLiteral("一時フォルダのもようリストを消せません");
    return result;
  }
  QByteArray list;
  for (int e = 0; e < kPatternEntries; ++e) {
    const QString &entry = PatternList[e];
    if (entry.isEmpty())
      continue;
    list += platform::ToSjis(entry) + "\r\n";
    const QString picture = PatternEntryPicturePath(entry);
    if (picture.isEmpty())
      continue;
    const QString copyName = PathBaseName(picture) + QStringLiteral(".bmp");
    const QString copy = TempFile(copyName);
    const QString source = platform::RealPath(picture);
    if (SamePath(source, copy))
      continue;
    if (!QFileInfo(source).isFile())
      continue; // missing: an older copy, if any, stays
    if (!DecodesAsPicture(source)) {
      result.refusedPictures << picture;
      continue;
    }
    if (platform::CopyFile(source, copy))
      result.copiedPictures << copyName;
  }
  const QString listFile = TempFile(modelName + QStringLiteral(".ttx"));
  if (!platform::WriteFileWhole(listFile, list)) {
    result.error = QStringLiteral("もようリストを書けません: ") + listFile;
    return result;
  }
  result.ok = true;
  return result;
}

QStringList PackageFileList(const QString &exclude) {
  const QString excluded = exclude.isEmpty() ? QString() : QFileInfo(exclude).absoluteFilePath();
  QStringList files;
  for (const QString &name : platform::ListFiles(TempFile(QStringLiteral("*")))) {
    if (name.compare(kPackageCopyName, Qt::CaseInsensitive) == 0)
      continue;
    if (!GifFrameFile.isEmpty() && name.compare(GifFrameFile, Qt::CaseInsensitive) == 0)
      continue;
    const QString path = platform::RealPath(TempFile(name));
    if (!excluded.isEmpty() && QFileInfo(path).absoluteFilePath() == excluded)
      continue;
    files << path;
  }
  return files;
}

QString PackAndVerify(const QString &archive, const QStringList &files) {
  const platform::LhaStatus packed = platform::LhaPack(archive, files);
  if (!packed.ok())
    return packed.message.isEmpty() ? QStringLiteral("書庫を作れません") : packed.message;
  std::vector<platform::LhaEntry> entries;
  const platform::LhaStatus listed = platform::LhaList(archive, entries);
  if (!listed.ok())
    return listed.message;
  if (static_cast<int>(entries.size()) != files.size())
    return QStringLiteral("書庫のファイルの数が合いません");
  for (int i = 0; i < files.size(); ++i) {
    QFile f(files[i]);
    if (!f.open(QIODevice::ReadOnly))
      return QStringLiteral("ファイルを読めません: ") + files[i];
    const QByteArray bytes = f.readAll();
    const platform::LhaEntry &e = entries[i];
    if (e.name != QFileInfo(files[i]).fileName() || e.size != bytes.size() ||
        e.crc != platform::LhaCrc16(bytes.constData(), bytes.size()))
      return QStringLiteral("書庫の中身が合いません: ") + e.name;
  }
  const platform::LhaStatus tested = platform::LhaTest(archive);
  if (!tested.ok())
    return tested.message;
  return {};
}

ThumbnailResult SaveViewJpeg(const QString &path) {
  if (!AnyPartPresent()) {
    ShowMessage(kMsgOpenAModelFirst);
    return ThumbnailResult::kNoPart;
  }
  const QImage picture = DrawThumbnailPicture();
  if (picture.isNull() || !platform::SaveJpeg(picture, path, kThumbnailQuality))
    return ThumbnailResult::kFailed;
  return ThumbnailResult::kWritten;
}

bool SaveModelPackage() {
  if (JobRunning == 1)
    return false;
  const platform::LongJob job;
  EndFineDeformIfOn();
  ResetDrawState();
  if (SolidList().ListCount() == 0) {
    ShowMessage(kMsgNoSolid);
    return false;
  }
  ModelGenre = -1;
  const int genre = ChooseGenre();
  if (genre < 1 || genre > 15)
    return false;
  ModelGenre = static_cast<int16_t>(genre);

  const QString proposed = ModelName.isEmpty() ? QStringLiteral("new") : ModelName;
  ShowGuide(kGuideSaveModelName);
  const QString library = AppPath + QStringLiteral("/original");
  platform::SetWorkingFolder(library);
  const bool previewWasVisible = PreviewWindowVisible();
  if (previewWasVisible)
    HidePreviewWindow();
  const QString chosen = platform::ShowSaveDialog(kSaveTitle, kSaveFilter, library, proposed);
  if (previewWasVisible)
    ShowPreviewWindow();
  const auto cancel = [&] {
    ShowGuide(kGuideCancelled);
    FocusMainWindow();
    RefreshEditCanvas(-1);
    return false;
  };
  if (chosen.isEmpty())
    return cancel();

  const QString stem = platform::RealPath(PackageStem(chosen));
  const QString modelName = GetBaseName(stem + QStringLiteral(".tmp"));
  if (modelName.isEmpty())
    return cancel();
  const QString thumbnail = PackageFileName(stem, genre, QStringLiteral(".jpg"));
  const QString archive = PackageFileName(stem, genre, QStringLiteral(".lzh"));

  // A model that would not load again is refused before any file is touched.
  const FileStatus fits = CheckModelFileFits();
  if (!fits.ok()) {
    ReportFileStatus(fits);
    FocusMainWindow();
    RefreshEditCanvas(-1);
    return false;
  }
  const bool replacing = platform::FileExists(thumbnail) || platform::FileExists(archive);
  if (replacing) {
    const int answer = ConfirmOverwrite();
    ShowGuide(kGuideClear);
    if (answer != 0)
      return cancel();
  }

  const QString thumbnailFailed = QStringLiteral("サムネイルを書けません: ") + thumbnail;
  const QString archiveFailed = QStringLiteral("書庫を書けません: ") + archive;
  const auto stop = [&](const QString &message) {
    ShowSaveError(message);
    FocusMainWindow();
    RefreshEditCanvas(-1);
    return false;
  };
  // Where a file's links name no file that may be written, the save stops before writing any.
  const std::optional<QString> thumbnailBeside = TemporaryBeside(thumbnail);
  if (!thumbnailBeside)
    return stop(thumbnailFailed);
  const std::optional<QString> archiveBeside = TemporaryBeside(archive);
  if (!archiveBeside)
    return stop(archiveFailed);
  const QString thumbnailPart = *thumbnailBeside;
  const QString archivePart = *archiveBeside;
  // What an earlier save of these files left when it was stopped half-way goes first: the
  // temporary files and the kept copies of the old ones, which the user never sees.
  for (const QString &part : {thumbnailPart, archivePart})
    platform::RemoveLeftMove(part);
  const auto fail = [&](QString message) {
    QFile::remove(thumbnailPart);
    QFile::remove(archivePart);
    // The temporary files are no names the user knows: a message names the files chosen.
    message.replace(archivePart, archive);
    return stop(message);
  };

  const ThumbnailResult thumb = SaveViewJpeg(thumbnailPart);
  if (thumb == ThumbnailResult::kFailed)
    return fail(thumbnailFailed);

  const GatherResult gathered = GatherPackageFiles(modelName);
  if (!gathered.refusedPictures.isEmpty())
    ShowMessage(kMsgPatternMissing);
  if (!gathered.ok)
    return fail(gathered.error);

  const QString error = PackAndVerify(archivePart, PackageFileList(archive));
  if (!error.isEmpty())
    return fail(error);

  // Everything is written and checked: put the new files in place of the old ones, both or
  // neither.
  std::vector<platform::FileMove> moves{{archivePart, archive}};
  if (thumb == ThumbnailResult::kWritten)
    moves.push_back({thumbnailPart, thumbnail});
  if (!platform::RenameTogether(moves))
    return fail(QStringLiteral("書庫とサムネイルを置けません: ") + archive);
  if (thumb != ThumbnailResult::kWritten && platform::FileExists(thumbnail)) {
    // No new thumbnail: the old one would show a model this package no longer holds.
    platform::DeleteFile(thumbnail);
  }

  ModelChanged = 0;
  ModelName = modelName;
  ShowGuide(kGuideModelSaved);
  FocusMainWindow();
  RefreshEditCanvas(-1);
  return true;
}

void SaveModelCommand() {
  ShowGuide(kGuideClear);
  const int16_t mode = DisplayMode;
  DisplayMode = 1;
  ApplyEditModePen();
  SaveModelFile();
  DisplayMode = mode;
  ApplyEditModePen();
}
