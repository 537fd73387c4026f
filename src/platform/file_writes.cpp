#include "file_writes.h" // the updater, which compiles this file too, has no "platform/" path

#include <csignal>

namespace platform {

void FailWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace platform
