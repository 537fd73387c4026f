// What every writer of files relies on, in the main program and in the updater alike: both
// compile this file, and the updater includes it as "src/platform/file_writes.h".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Makes a write past the file size limit (RLIMIT_FSIZE, which shells, batch systems and
// containers set) fail with EFBIG instead of ending the process with SIGXFSZ, so that it takes
// the writers' failure path as a full disk does: the old file stays, the temporary goes and the
// failure is shown. Called first thing in each program's main.
void FailWritesPastTheSizeLimit();

// The bytes the system takes for `path`.
QByteArray Native(const QString &path);

// True when `path` is an entry of its folder, a symbolic link that names no file included: the
// name is taken, so a lookup that ignores case must not pick another entry for it.
bool IsEntry(const QString &path);

// The file that writing `path` (an absolute real path) replaces: `path` with every symbolic link
// on the way resolved, the folders' links as well as a chain of links at its end, so it names the
// file the links finally name, which need not exist yet. A writer puts its temporary file in that
// file's folder and renames it over that file, so the links stay links.
//
// A link is followed only where the system's rule for shared folders lets an open() follow it,
// whatever the machine's setting of that rule: in a folder that is sticky and writable by others
// (the temporary folder, a shared drop folder), only a link of the user who writes or of the
// folder's owner, so that no other user can plant a link there that leads the write to a file of
// the writer's own. The rule is applied to every link, each against its own folder.
//
// A name in a link's text followed by "/" or "/." is a folder's, as it is for the system, so a
// link whose text ends so names a folder whatever its last name is.
//
// No file, and nothing may be written, when the chain does not end (a loop, or more links than
// the system follows), when a link is one the rule does not follow, when a folder on the way is
// missing or no folder, when the name finally named is a folder (an open() for writing refuses
// one too) or must be one, or when the path's bytes are no text (they would come back as the
// bytes of another name).
[[nodiscard]] std::optional<QString> WriteTarget(const QString &path);

// Makes the folder `path` (an absolute clean path) and each missing folder above it, walking the
// path as WriteTarget does: each missing folder is made inside the folder its parent finally
// names, and nothing is made below a link the rule does not follow, nor through a link to a
// missing name. True when `path` then names a folder.
bool MakeFolders(const QString &path);

// The folder `names` (folder names, in order) inside `base`, as a clean absolute path, where it
// is the user's own: `base` is where the user's settings put it and may be reached through links,
// but must be a folder of the user's own; each folder of `names` must be a folder of the user's
// own inside the one before, the last one reached without a link. With `make`, each missing
// folder is made (`base` as MakeFolders makes it, the others with mode 0700), each only inside
// one already known to be the user's. Empty where one of them is missing (and not made), a file,
// another user's folder or a link to one, so that nothing is made in, written into or read from
// another user's folder through a link.
enum class Missing { kLeave, kMake };
QString UsersOwnFolder(const QString &base, const QStringList &names, Missing missing);

} // namespace platform
