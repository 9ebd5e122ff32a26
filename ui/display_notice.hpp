// The one line that the program prints, and its exit, when the window cannot
// be shown: no display at all, or a display or platform that fails to open.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace psr::ui {

// Where the toolkit will try to show the window: its platform plugin and its
// display, each from the command line (-platform NAME, -display NAME, with
// one dash or two) before the environment (QT_QPA_PLATFORM, DISPLAY,
// WAYLAND_DISPLAY; null when unset). Empty when not chosen.
struct DisplayTarget {
  std::string platform;
  std::string display;  // an X display
  std::string wayland_display;
};
DisplayTarget FindDisplayTarget(const std::vector<std::string>& arguments, const char* qpa_platform,
                                const char* display, const char* wayland_display);

// Given the program as it was started: the notice when no window can be
// shown because no display and no platform is chosen, nothing otherwise. A
// chosen platform (offscreen, vnc, ...) needs no display.
std::optional<std::string> MissingDisplayNotice(const std::string& program, const DisplayTarget& target);

// The notice when the toolkit cannot open the window: the cause it gave (its
// first line), the platform and the display it tried, and how to start the
// program instead.
std::string UnusableDisplayNotice(const std::string& program, const DisplayTarget& target, const std::string& cause);

}  // namespace psr::ui
