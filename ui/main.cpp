// psr-designer: the flyback transformer calculator's window.
#include "application.hpp"
#include "display_notice.hpp"
#include "form1.hpp"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The program as it was started, for the hint on how to start it instead.
const char* g_program = "psr-designer";

// While the toolkit connects to the display: a fatal failure there (no server
// answers, no platform plugin works) ends the program with one line saying
// how to start it instead, and exit code 0 as always. The platform layer's
// own lines about that failure are left out; other messages pass.
void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", psr::ui::UnusableDisplayNotice(g_program, std::getenv("DISPLAY")).c_str());
    std::_Exit(0);
  }
  const bool platform_layer = context.category != nullptr && std::strncmp(context.category, "qt.qpa.", 7) == 0;
  if (!platform_layer) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') g_program = argv[0];
  if (const auto notice = psr::ui::MissingDisplayNotice(g_program,
          std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    std::fprintf(stderr, "%s\n", notice->c_str());
    return 0;
  }
  qInstallMessageHandler(StartupMessages);
  psr::ui::TApplication application(argc, argv);
  qInstallMessageHandler(nullptr);
  return psr::ui::RunApplication(application, psr::ui::Form1);
}
