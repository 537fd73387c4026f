// The end of the program: what ending it does. The application's own handler leaves the event
// loop with the code; tests put their own in its place to see the end without leaving.
#pragma once

#include <functional>

namespace platform {

std::function<void(int)> &ProgramEndHandler();

// The program ends at once: once the application's own handler has run, a handler that still
// lets events through (a loop waiting for a command from a window that is gone) ends the process
// there, with the end's code, instead of keeping it running without its main window. DoEvents
// and WaitEvents call it; the event loop itself just returns.
void EndNowIfProgramEnded();

// Ends the process here with `code`, without the toolkit's teardown: once the event loop has
// returned, or a start has been refused, nothing is left to do, and taking the windows and the
// display connection down (which on Wayland waits for the toolkit's event thread) could keep a
// process without windows alive.
[[noreturn]] void EndNow(int code);

} // namespace platform
