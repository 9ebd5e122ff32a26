// psr-designer: the flyback transformer calculator's window.
#include "application.hpp"
#include "display_notice.hpp"
#include "form1.hpp"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A program that could not show its window has failed.
constexpr int kExitNoWindow = 1;

// What the start-up message handler needs to say why the window could not
// be opened; set once in main before the toolkit starts.
struct StartupState {
  std::string program = "psr-designer";  // as it was started, for the hint on how to start it instead
  psr::ui::DisplayTarget target;
  std::string cause;  // the platform layer's first message
};
StartupState g_startup;

// While the toolkit connects to the display: a fatal failure there (no server
// answers, no platform plugin works) ends the program with one line naming
// the cause, the platform and the display tried, and how to start it
// instead. The platform layer's own lines are held back for that line;
// other messages pass.
void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool platform_layer = context.category != nullptr && std::strncmp(context.category, "qt.qpa.", 7) == 0;
  if (type == QtFatalMsg) {
    const std::string cause = g_startup.cause.empty() ? message.toStdString() : g_startup.cause;
    std::fprintf(stderr, "%s\n", psr::ui::UnusableDisplayNotice(g_startup.program, g_startup.target, cause).c_str());
    std::_Exit(kExitNoWindow);
  }
  if (platform_layer) {
    if (g_startup.cause.empty()) g_startup.cause = message.toStdString();
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') g_startup.program = argv[0];
  const std::vector<std::string> arguments(argv, argv + argc);
  g_startup.target = psr::ui::FindDisplayTarget(arguments, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                std::getenv("WAYLAND_DISPLAY"));
  if (const auto notice = psr::ui::MissingDisplayNotice(g_startup.program, g_startup.target)) {
    std::fprintf(stderr, "%s\n", notice->c_str());
    return kExitNoWindow;
  }
  qInstallMessageHandler(StartupMessages);
  psr::ui::TApplication application(argc, argv);
  qInstallMessageHandler(nullptr);
  return psr::ui::RunApplication(application, psr::ui::Form1);
}
