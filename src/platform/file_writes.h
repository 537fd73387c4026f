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

} // namespace platform
