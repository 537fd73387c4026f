// The end of the program: what ending it does. The application's own handler leaves the event
// loop with the code; tests put their own in its place to see the end without leaving.
#pragma once

#include <functional>

namespace platform {

std::function<void(int)> &ProgramEndHandler();

} // namespace platform
