// psr-designer: the flyback transformer calculator's window.
#include "application.hpp"
#include "display_notice.hpp"
#include "form1.hpp"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const auto notice = psr::ui::MissingDisplayNotice(
          std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    std::fprintf(stderr, "%s\n", notice->c_str());
    return 0;
  }
  psr::ui::TApplication application(argc, argv);
  return psr::ui::RunApplication<psr::ui::TForm1>(application);
}
