#include "display_notice.hpp"

namespace psr::ui {

namespace {
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
constexpr const char* kVirtualDisplayHint = "start it under a virtual display: xvfb-run -a build/bin/psr-designer";
}  // namespace

std::optional<std::string> MissingDisplayNotice(const char* qpa_platform, const char* display,
                                                const char* wayland_display) {
  if (IsSet(qpa_platform) || IsSet(display) || IsSet(wayland_display)) return std::nullopt;
  return std::string("psr-designer: no display to show the window on (DISPLAY is not set); ") +
         kVirtualDisplayHint;
}

std::string UnusableDisplayNotice(const char* display) {
  const std::string which = IsSet(display) ? "the display " + std::string(display) : "the display";
  return "psr-designer: cannot open a window on " + which + "; " + kVirtualDisplayHint;
}

}  // namespace psr::ui
