#include "display_notice.hpp"

namespace psr::ui {

namespace {
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
std::string VirtualDisplayHint(const std::string& program) {
  return "start it under a virtual display: xvfb-run -a " + program;
}
}  // namespace

std::optional<std::string> MissingDisplayNotice(const std::string& program, const char* qpa_platform,
                                                const char* display, const char* wayland_display) {
  if (IsSet(qpa_platform) || IsSet(display) || IsSet(wayland_display)) return std::nullopt;
  return "psr-designer: no display to show the window on (DISPLAY is not set); " + VirtualDisplayHint(program);
}

std::string UnusableDisplayNotice(const std::string& program, const char* display) {
  const std::string which = IsSet(display) ? "the display " + std::string(display) : "the display";
  return "psr-designer: cannot open a window on " + which + "; " + VirtualDisplayHint(program);
}

}  // namespace psr::ui
