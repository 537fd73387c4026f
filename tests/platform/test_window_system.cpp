// The window system the program asks the toolkit for: an X server where the desktop offers one,
// the user's own choice always, and nothing of it left for the programs it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace {

TEST(WindowSystem, AnXServerIsChosenUnlessTheUserChoseAPlatform) {
  const struct {
    const char *display, *wayland, *userPlatform;
    std::vector<const char *> args;
    const char *chosen;
  } cases[] = {
      // A Wayland desktop with XWayland, as GNOME and KDE Plasma give it.
      {":0", "wayland-0", nullptr, {}, "xcb;wayland"},
      // An X11 desktop.
      {":0", nullptr, nullptr, {}, "xcb"},
      {":0", "", nullptr, {}, "xcb"},
      // No X server: the toolkit's own choice (Wayland) stands.
      {nullptr, "wayland-0", nullptr, {}, ""},
      {"", "wayland-0", nullptr, {}, ""},
      {nullptr, nullptr, nullptr, {}, ""},
      // The user's platform wins, set in the environment or given as an argument.
      {":0", "wayland-0", "wayland", {}, ""},
      {":0", nullptr, "offscreen", {}, ""},
      {":0", "wayland-0", nullptr, {"-platform", "wayland"}, ""},
      {":0", "wayland-0", nullptr, {"--platform", "wayland"}, ""},
      {":0", "wayland-0", nullptr, {"model.tmo", "-platform", "wayland"}, ""},
      // An empty platform value is no choice; a model's name is no platform argument.
      {":0", "wayland-0", "", {}, "xcb;wayland"},
      {":0", "wayland-0", nullptr, {"-platform.tmo"}, "xcb;wayland"},
  };
  for (const auto &c : cases) {
    std::vector<const char *> argv{"kirevo2"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(platform::WindowSystemFor(c.display, c.wayland, c.userPlatform,
                                        static_cast<int>(argv.size()), argv.data()),
              c.chosen)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.userPlatform ? c.userPlatform : "-") << " " << c.args.size();
  }
}

// Puts the environment values back as they were.
class KeptVariables {
public:
  KeptVariables() {
    for (auto &[name, value, set] : kept_) {
      const char *v = std::getenv(name);
      set = v != nullptr;
      value = v ? v : "";
    }
  }
  ~KeptVariables() {
    for (const auto &[name, value, set] : kept_)
      set ? setenv(name, value.c_str(), 1) : unsetenv(name);
  }

private:
  struct Kept {
    const char *name;
    std::string value;
    bool set;
  };
  Kept kept_[3] = {
      {"DISPLAY", {}, false}, {"WAYLAND_DISPLAY", {}, false}, {"QT_QPA_PLATFORM", {}, false}};
};

// The choice is in the environment only while the toolkit starts; a platform the user set is
// never touched.
TEST(WindowSystem, TheChoiceLeavesTheEnvironmentAsTheUserHadIt) {
  const KeptVariables kept;
  const char *argv[] = {"kirevo2"};
  setenv("DISPLAY", ":7", 1);
  setenv("WAYLAND_DISPLAY", "wayland-7", 1);

  unsetenv("QT_QPA_PLATFORM");
  platform::ChooseWindowSystem(1, argv);
  ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb;wayland");
  platform::ForgetWindowSystemChoice();
  EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);

  setenv("QT_QPA_PLATFORM", "wayland", 1);
  platform::ChooseWindowSystem(1, argv);
  platform::ForgetWindowSystemChoice();
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

} // namespace
