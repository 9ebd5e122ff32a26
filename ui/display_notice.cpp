#include "display_notice.hpp"

namespace psr::ui {

namespace {
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

std::optional<std::string> MissingDisplayNotice(const char* qpa_platform, const char* display,
                                                const char* wayland_display) {
  if (IsSet(qpa_platform) || IsSet(display) || IsSet(wayland_display)) return std::nullopt;
  return "psr-designer: no display to show the window on (DISPLAY is not set); "
         "start it under a virtual display: xvfb-run -a build/bin/psr-designer";
}

}  // namespace psr::ui
