// Saving a model as a model package: the model file, its pattern list and the pictures the list
// names are gathered in the temporary folder and packed into an LHA archive named by the model's
// name, "+", the genre in hexadecimal and ".lzh", with a JPEG thumbnail of the model view beside it
// (same stem, ".jpg").
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int kThumbnailQuality = 90;
// The name the earlier package is copied under in the temporary folder when it is opened.
inline const QString kPackageCopyName = QStringLiteral("kaitou.lzh");

// The stem of a chosen save name: without ".jpg", or without "+", one character and ".jpg" when the
// sixth character from the end is "+". A name typed without ".jpg" is taken as if it ended in
// ".jpg".
QString PackageStem(const QString &chosenName);
// stem + "+" + the genre as a hexadecimal digit + ending (".jpg" or ".lzh").
QString PackageFileName(const QString &stem, int genre, const QString &ending);

// The picture a pattern entry names by an absolute path: the file its absolute picture field
// names (a Windows-form "\" path with "/" separators); empty when the entry names none.
QString PatternEntryPicturePath(const QString &entry);

// The result of gathering the package's files in the temporary folder.
struct GatherResult {
  bool ok = false;
  QString error;               // why it failed
  QStringList copiedPictures;  // copies made (names in the temporary folder)
  QStringList refusedPictures; // named files that are no BMP or JPEG picture
};
// Writes the model file `modelName`.tmo and the pattern list `modelName`.ttx straight into the
// temporary folder (older ones of those kinds removed) and copies the pictures the list names by
// absolute paths there as base name & ".bmp". Pictures that cannot be copied are skipped; files
// that do not decode as BMP or JPEG are never copied.
GatherResult GatherPackageFiles(const QString &modelName);

// The files of the temporary folder that go into a package: every ordinary file except the copy of
// an opened package, the animation's scratch frame and `exclude` (the archive being written, when
// it lies there).
QStringList PackageFileList(const QString &exclude = QString());
// Packs `files` into `archive` and reads the archive back: every entry present with the file's
// name, size and CRC, and the whole archive decoding cleanly. Empty on success, otherwise the
// archiver's message. `modeOf` as for platform::WholeFile.
QString PackAndVerify(const QString &archive, const QStringList &files,
                      const QString &modeOf = QString());

// Thumbnail of the model view: kNoPart with message 307 (and nothing written) when the model has no
// part, kFailed when the picture could not be written. `modeOf` as for platform::WholeFile.
enum class ThumbnailResult { kWritten, kNoPart, kFailed };
ThumbnailResult SaveViewJpeg(const QString &path, const QString &modeOf = QString());

// The save command's package flow: genre, save dialog, thumbnail, gathering, packing. The archive
// and the thumbnail are written under temporary names in the target folder and put in place only
// when everything succeeded. True when the package was saved.
bool SaveModelPackage();

// The main window's save commands ("モデルの保存"): the package flow with the views drawn as faces
// meanwhile.
void SaveModelCommand();
