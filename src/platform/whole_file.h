// Writing a file whole or not at all.
//
// Every file the program writes goes through here: the bytes go to a temporary
// file beside the target, every write is checked as it is made (nothing is
// buffered, so a full disk shows at the write that falls short), the file is
// flushed to the disk and only then renamed over the target. The target is
// never deleted first. On any failure, or when the writer is dropped without a
// commit, the temporary file is removed and the old file stays byte for byte.
// The new file takes the place of the old one with its mode, and its owner and group where the
// process may give them; a file that is new gets the usual mode under the umask.
// A target that is a symbolic link stays one: the file its chain of links
// finally names is written, beside itself in its own folder (WriteTarget),
// unless the caller asks for the link itself to be replaced.
//
// Qt's QSaveFile alone does not give this: in Qt 6.4 a write of under 16 KB is
// buffered, the flush inside commit() fails on a full disk, and commit() still
// renames the cut-off temporary over the target and returns true.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <vector>

namespace platform {

class WholeFile : public QIODevice {
public:
  // How the target is named: as the program names files (through RealPath: either separator,
  // any case, relative to the working folder), or as a real path already, which is taken as it
  // is (a folder the program made itself, where looking names up would only cost time).
  enum class Naming { kProgramPath, kRealPath };
  // What a target that is a symbolic link stands for: the file its links finally name, which
  // is written while the link stays; or, in a folder that is the program's own, where a link
  // must not lead a write elsewhere, the link itself, which the new file replaces.
  enum class Links { kFollow, kReplace };
  // Opens a temporary file in the target's folder. isOpen() is false when the folder does not
  // exist or cannot be written, or when the target's links name no file that may be written
  // (WriteTarget). The temporary takes the mode, owner and group of the file it replaces before a
  // byte is written to it; or those of `modeOf` (a real path), when given: the file a save renames
  // this one over later, so that its new file is never open to more users than that file is.
  explicit WholeFile(const QString &target, Naming naming = Naming::kProgramPath,
                     Links links = Links::kFollow, const QString &modeOf = QString());
  ~WholeFile() override;
  WholeFile(const WholeFile &) = delete;
  WholeFile &operator=(const WholeFile &) = delete;

  // The real path the file will have once committed (where a link leads).
  QString TargetPath() const { return target_; }
  // The temporary file's path while the writer is open (empty after).
  QString TemporaryPath() const { return temp_; }
  // False once any write has fallen short; Commit then fails.
  bool Healthy() const { return fd_ >= 0 && !failed_; }

  // Writes all the bytes or marks the file failed.
  bool WriteAll(const QByteArray &bytes);
  bool WriteAll(const char *data, qint64 size);

  // Flushes to the disk and renames over the target. False, with the target
  // untouched and the temporary removed, when anything failed.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

  bool isSequential() const override { return true; }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 size) override;

private:
  QString target_;
  QString temp_;
  int fd_ = -1;
  bool failed_ = false;
};

// The whole file in one call: true when the target now holds exactly `bytes`. `modeOf` as for
// WholeFile.
bool WriteFileWhole(const QString &path, const QByteArray &bytes,
                    WholeFile::Links links = WholeFile::Links::kFollow,
                    const QString &modeOf = QString());

// A save made of several files, each already written whole under a temporary name: each `from`
// is renamed over its `to`, all of them or, should one rename fail, none (the old files are kept
// under a second name until every new one is in place, and the ones already replaced are put
// back). Each new file takes the mode, owner and group of the file it replaces, as a file written
// whole does. A `to` that is a symbolic link stays one: the file it finally names is replaced, so
// each `from` belongs beside that file (WriteTarget). False, with nothing renamed, when a `to`
// names no file that may be written.
struct FileMove {
  QString from, to;
};
bool RenameTogether(const std::vector<FileMove> &moves);
// Removes what a save of that kind, stopped half-way, left of its move from `from` (a real path):
// that file, the copy of the old file kept beside it, and the temporaries of its writer (only
// the user's own files, as RemoveLeftover).
void RemoveLeftMove(const QString &from);

// The writer's temporary names: "." followed by the target's name, "." and the six letters or
// digits that mkostemp puts in place of its six X; or ".kirevo.", six of them, for a target whose
// name leaves no room. True when `name` (a name without folder) is one, of any target.
bool IsTemporaryName(const QString &name);

// Removes `path`, a file that a writer stopped half-way (a killed process, a lost power) left
// behind, when it is a plain file, no link or folder, and the user's own. True when it was
// removed. Only one program runs at a time, so no writer is still at work on such a file.
bool RemoveLeftover(const QString &path);

// Removes the temporary files that writers of `target` (a real path) stopped half-way left beside
// it, the leftovers of its own temporary names only. Each writer does this before it makes its own.
void RemoveLeftTemporaries(const QString &target);

// A picture in the given format (quality -1: the format's default), written whole or not at all.
// `modeOf` as for WholeFile.
bool WriteImageWhole(const QString &path, const QImage &image, const char *format, int quality = -1,
                     const QString &modeOf = QString());

// Makes the file `path` (a real path), which must not exist yet, holding `bytes`, open to the user
// alone, and syncs it and its folder, so that it is on the disk before anything that follows.
// False, with no file left, when it could not be made whole.
bool MakeNewFile(const QString &path, const QByteArray &bytes);
// Syncs the folder `folder` (a real path), so that the names made or removed in it are on the disk.
void SyncFolder(const QString &folder);

} // namespace platform
