// File work of the updater: folders, the tree copy and replacing files.
#pragma once

#include <QString>
#include <QStringList>

namespace updater {

// False for an empty path; true when path names a folder whose listing can be read.
bool FolderExists(const QString &path);
// Creates the folder and each missing folder above it, each inside the folder its parent's links
// finally name, and none through a link the updater's writer would not follow
// (platform::MakeFolders); failures are ignored (an existing folder is none). Returns true.
bool CreateFolder(const QString &path);

// folder + "/" + name, where an entry of the folder that matches name without regard to case
// stands for it ("Model" finds an installation's "model"); the name as given when none does.
QString ChildPath(const QString &folder, const QString &name);

// Copies the file whole into a new file beside target and renames it over target, so target is
// either the old file or the new one, never a part. A target that is a symbolic link stays one:
// the file it finally names is replaced. With failIfExists an existing target is kept. False when
// the copy could not be made.
bool CopyFileReplacing(const QString &source, const QString &target, bool failIfExists);

// Copies the folder tree source into target, creating target and its subfolders, adding and
// overwriting files (keeping existing ones with failIfExists) and deleting nothing. A missing
// source copies nothing. Symbolic links are passed over, and so is target itself when it lies
// inside source. Copies that fail are passed over. Returns true.
bool CopyFolderTree(const QString &source, const QString &target, bool failIfExists);

// Replaces the files targets[i] by sources[i] all together: each source is first copied beside
// its target under a temporary name, and only when every copy was made are they renamed over
// the targets (through a symbolic link, the file it finally names); should a rename still fail,
// the ones already made are undone. A target named twice (without regard to case) is refused
// before anything is copied. Returns the empty text on success, otherwise the path of the file
// that could not be read or written; then no target has changed and no temporary file is left.
QString ReplaceFilesTogether(const QStringList &sources, const QStringList &targets);

} // namespace updater
