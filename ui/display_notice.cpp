/*
 * Works out where the toolkit would open its window and words the one-line notices for when it
 * cannot. FindDisplayTarget merges environment and command line into a DisplayTarget, which both
 * notice functions then read, taking an empty string as not chosen. Nothing here prints, exits or
 * reads the environment itself; the caller passes the values in.
 */
#include "display_notice.hpp"

namespace psr::ui {

namespace {
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
std::string FromEnvironment(const char* value) { return IsSet(value) ? std::string(value) : std::string(); }
std::string VirtualDisplayHint(const std::string& program) {
  return "start it under a virtual display: xvfb-run -a " + program;
}
// The value after a toolkit option given as -name or --name, or nothing.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, const std::string& name) {
  // The last occurrence wins, so the scan runs to the end: "-display :1 -display :2" gives ":2".
  // An option that ends the list has no value and is ignored. Writing the bound as k + 1 also
  // keeps an empty list from wrapping below zero.
  std::optional<std::string> value;
  for (std::size_t k = 0; k + 1 < arguments.size(); ++k) {
    if (arguments[k] == "-" + name || arguments[k] == "--" + name) value = arguments[k + 1];
  }
  return value;
}
// Without a newline, find returns npos and substr keeps the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
}  // namespace

DisplayTarget FindDisplayTarget(const std::vector<std::string>& arguments, const char* qpa_platform,
                                const char* display, const char* wayland_display) {
  DisplayTarget target{FromEnvironment(qpa_platform), FromEnvironment(display), FromEnvironment(wayland_display)};
  // An option that is present replaces the environment's value even when its own value is empty.
  if (auto platform = OptionValue(arguments, "platform")) target.platform = *platform;
  if (auto x_display = OptionValue(arguments, "display")) target.display = *x_display;
  return target;
}

std::optional<std::string> MissingDisplayNotice(const std::string& program, const DisplayTarget& target) {
  if (!target.platform.empty() || !target.display.empty() || !target.wayland_display.empty()) return std::nullopt;
  return "psr-designer: no display to show the window on (DISPLAY is not set); " + VirtualDisplayHint(program);
}

std::string UnusableDisplayNotice(const std::string& program, const DisplayTarget& target, const std::string& cause) {
  std::string tried = "platform " + (target.platform.empty() ? std::string("default") : "'" + target.platform + "'");
  if (!target.display.empty()) tried += ", display '" + target.display + "'";
  if (!target.wayland_display.empty()) tried += ", Wayland display '" + target.wayland_display + "'";
  if (target.display.empty() && target.wayland_display.empty()) tried += ", no display";
  return "psr-designer: cannot open the window (" + tried + "): " + FirstLine(cause) + "; " +
         VirtualDisplayHint(program);
}

}  // namespace psr::ui
