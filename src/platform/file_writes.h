// What every writer of files relies on, in the main program and in the updater alike: both
// compile this file, and the updater includes it as "src/platform/file_writes.h".
#pragma once

#include <QString>

namespace platform {

// Makes a write past the file size limit (RLIMIT_FSIZE, which shells, batch systems and
// containers set) fail with EFBIG instead of ending the process with SIGXFSZ, so that it takes
// the writers' failure path as a full disk does: the old file stays, the temporary goes and the
// failure is shown. Called first thing in each program's main.
void FailWritesPastTheSizeLimit();

// The file that writing `path` (an absolute real path) replaces: `path` itself when it is no
// symbolic link, otherwise the file the chain of links finally names, which need not exist yet.
// A writer puts its temporary file in that file's folder and renames it over that file, so the
// links stay links. Empty when the chain does not end (a loop): nothing can be written there.
QString WriteTarget(const QString &path);

} // namespace platform
