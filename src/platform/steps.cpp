/*
 * Hands each reached step to one shared watcher; while that is empty, does nothing.
 */
#include "platform/steps.h"

namespace platform {

StepWatcher &StepSeam() {
  static StepWatcher watcher;
  return watcher;
}

void ReachStep(std::string_view step, const QString &path) {
  if (StepSeam())
    StepSeam()(step, path);
}

} // namespace platform
