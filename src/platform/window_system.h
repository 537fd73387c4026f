// The window system the program runs on, chosen before the toolkit starts. A desktop that offers
// an X server (DISPLAY set, as Wayland desktops do through XWayland) gets the program on it, where
// windows are placed where the program puts them, the focus it hands over is taken and the window
// manager reports minimising; with a Wayland display as well, Wayland is the second choice, so an
// X server that does not answer still leaves a working start. A user who chose a platform
// (QT_QPA_PLATFORM, or the toolkit's -platform or --platform argument) keeps it, and without an X
// server the toolkit's own choice stands.
#pragma once

#include <string>

namespace platform {

// The platform value to give the toolkit for this environment and these arguments (argv[0] is
// the program), or the empty text when the program chooses none. Null and empty values count as
// unset.
std::string WindowSystemFor(const char *display, const char *waylandDisplay,
                            const char *userPlatform, int argc, const char *const *argv);

// Sets QT_QPA_PLATFORM to the choice for the process's own environment, if there is one.
void ChooseWindowSystem(int argc, const char *const *argv);
// Once the toolkit has started: takes the choice out of the environment again, so the programs
// the program starts (a web link handed to the desktop's opener) get the user's own.
void ForgetWindowSystemChoice();

} // namespace platform
