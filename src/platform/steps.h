// Named moments of the program's longer file work. A test that watches them looks at the files as
// they are at that moment, which is what a program killed there leaves on the disk; the program
// itself does nothing at them.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace platform {

// Called with the step's name and the file it concerns (may be empty).
using StepWatcher = std::function<void(std::string_view step, const QString &path)>;
// The watcher a test sets; none in the program.
StepWatcher &StepSeam();
// Tells the watcher, when there is one, that `step` has been reached.
void ReachStep(std::string_view step, const QString &path = QString());

// A writer's temporary file has been made and given its mode; nothing is written to it yet.
inline constexpr std::string_view kStepTemporaryMade = "temporary made";
// RenameTogether has kept the old files under their second names; nothing is renamed yet.
inline constexpr std::string_view kStepOldFilesKept = "old files kept";
// RenameTogether has renamed one new file over `path`.
inline constexpr std::string_view kStepRenamed = "renamed";

} // namespace platform
