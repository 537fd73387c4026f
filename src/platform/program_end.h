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

// From here on, a broken connection to the window system (the X server died, the session ended,
// a forwarded display dropped, the Wayland compositor went) ends the process through EndNow with
// status 1. The toolkit reports such a break and then ends the process with exit(), whose exit
// handlers would take down the windows of a display that is gone (their destructors reach the
// toolkit's accessibility and focus, and crash there). A save that was running is then left as a
// kill leaves it, for the next start's repair. The toolkit's messages still reach the handler
// that had them before.
void EndNowWhenTheDisplayConnectionBreaks();

} // namespace platform
