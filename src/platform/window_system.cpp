#include "platform/window_system.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {
constexpr const char *kPlatformVariable = "QT_QPA_PLATFORM";
bool g_chosen = false;

bool IsSet(const char *value) { return value && *value; }
} // namespace

std::string WindowSystemFor(const char *display, const char *waylandDisplay,
                            const char *userPlatform, int argc, const char *const *argv) {
  if (IsSet(userPlatform))
    return {};
  // The toolkit reads both spellings of its argument.
  for (int i = 1; i < argc; ++i)
    if (argv[i] &&
        (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
      return {};
  if (!IsSet(display))
    return {};
  return IsSet(waylandDisplay) ? "xcb;wayland" : "xcb";
}

void ChooseWindowSystem(int argc, const char *const *argv) {
  const std::string choice = WindowSystemFor(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                             std::getenv(kPlatformVariable), argc, argv);
  if (choice.empty())
    return;
  // An empty value the user left counts as unset and is taken out with the choice.
  g_chosen = setenv(kPlatformVariable, choice.c_str(), 1) == 0;
}

void ForgetWindowSystemChoice() {
  if (std::exchange(g_chosen, false))
    unsetenv(kPlatformVariable);
}

} // namespace platform
