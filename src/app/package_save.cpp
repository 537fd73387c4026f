#include "app/package_save.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <optional>
#include <vector>

#include "app/choose_and_read.h"
#include "app/genre_dialog.h"
#include "app/model_file.h"
#include "app/package_pair.h"
#include "app/package_thumbnail.h"
#include "app/replacement_record.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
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
#include "platform/steps.h"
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

// The folder that would take one of `files` but takes no new file (a read-only mount, a folder of
// another user), or empty.
QString RefusingFolder(const QStringList &files) {
  for (const QString &file : files) {
    const std::optional<QString> real = platform::WriteTarget(file);
    if (!real)
      continue; // said where the file is written
    const QString folder = QFileInfo(*real).absolutePath();
    if (!platform::FolderWritable(folder))
      return folder;
  }
  return QString();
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
  return IsAbsolutePicturePath(fields[1]) ? AbsolutePictureFile(fields[1]) : QString();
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

QString PackAndVerify(const QString &archive, const QStringList &files, const QString &modeOf) {
  const platform::LhaStatus packed = platform::LhaPack(archive, files, modeOf);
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

ThumbnailResult SaveViewJpeg(const QString &path, const QString &modeOf) {
  if (!AnyPartPresent()) {
    ShowMessage(kMsgOpenAModelFirst);
    return ThumbnailResult::kNoPart;
  }
  const QImage picture = DrawThumbnailPicture();
  if (picture.isNull() || !platform::SaveJpeg(picture, path, kThumbnailQuality, 0, 0, modeOf))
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
  // A folder that takes no files is named before anything is asked or written: the model stays in
  // the window, to be saved elsewhere.
  QString refusing = RefusingFolder({thumbnail, archive});
  // The temporary folder gathers what the package holds; one that could not be used is named as
  // the folder the program would have written, not by a file of it the user never chose.
  if (refusing.isEmpty())
    refusing = UnusableTempFolder(AppPath, TempFolder);
  if (!refusing.isEmpty()) {
    ShowSaveError(QStringLiteral("フォルダに書き込めません: ") + refusing);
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
  const std::optional<PackagePair> pair = PairOf(archive, thumbnail);
  if (!pair)
    return stop(platform::WriteTarget(thumbnail) ? archiveFailed : thumbnailFailed);
  const QString placeFailed = QStringLiteral("書庫とサムネイルを置けません: ") + archive;
  // What an earlier save of this model left when it was stopped half-way goes first, in every
  // genre: a replacement it had begun is finished, so that no kept copy of an old file goes
  // before its pair is whole again; then the files the user never sees are removed.
  for (int g = 1; g <= 15; ++g) {
    if (g == genre) {
      if (!PutPairRight(*pair))
        return stop(placeFailed);
      continue;
    }
    const std::optional<PackagePair> other =
        PairOf(PackageFileName(stem, g, QStringLiteral(".lzh")),
               PackageFileName(stem, g, QStringLiteral(".jpg")));
    if (other)
      PutPairRight(*other);
  }
  const QString &thumbnailPart = pair->thumbnailPart;
  const QString &archivePart = pair->archivePart;
  const auto fail = [&](QString message) {
    QFile::remove(thumbnailPart);
    QFile::remove(archivePart);
    ForgetReplacement(archive);
    // The temporary files are no names the user knows: a message names the files chosen.
    message.replace(archivePart, archive);
    return stop(message);
  };

  // The start that follows a save stopped from here on puts the package right wherever it lies;
  // without the record, the marker beside the package serves its next open or save.
  RecordReplacement(archive);
  // Each new file is open to no more users than the file it replaces, from its first byte.
  const ThumbnailResult thumb = SaveViewJpeg(thumbnailPart, pair->thumbnailReal);
  if (thumb == ThumbnailResult::kFailed)
    return fail(thumbnailFailed);
  const bool withThumbnail = thumb == ThumbnailResult::kWritten;
  if (withThumbnail)
    platform::ReachStep(kStepThumbnailWritten, thumbnailPart);

  const GatherResult gathered = GatherPackageFiles(modelName);
  if (!gathered.refusedPictures.isEmpty())
    ShowMessage(kMsgPatternMissing);
  if (!gathered.ok)
    return fail(gathered.error);

  const QString error = PackAndVerify(archivePart, PackageFileList(archive), pair->archiveReal);
  if (!error.isEmpty())
    return fail(error);
  platform::ReachStep(kStepArchiveWritten, archivePart);

  // Everything is written and checked: put the new files in place of the old ones, both or
  // neither; without a new thumbnail the old one goes.
  if (!BeginReplacing(*pair, withThumbnail) || !ReplacePair(*pair, withThumbnail))
    return fail(placeFailed);
  ForgetReplacement(archive);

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
