// The one line that the program prints instead of failing when the desktop
// has no display to open the window on.
#pragma once

#include <optional>
#include <string>

namespace psr::ui {

// Given the program as it was started and the values of QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY (null when unset): the notice when no window can
// be shown, nothing otherwise. A chosen platform (offscreen, vnc, ...) needs
// no display.
std::optional<std::string> MissingDisplayNotice(const std::string& program, const char* qpa_platform,
                                                const char* display, const char* wayland_display);

// The notice when the toolkit cannot open the display it was given (a DISPLAY
// that no server answers, a broken platform plugin).
std::string UnusableDisplayNotice(const std::string& program, const char* display);

}  // namespace psr::ui
