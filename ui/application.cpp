#include "application.hpp"

#include "error_text.hpp"
#include "form_fonts.hpp"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace psr::ui {

namespace {

// The toolkit's application object with the two duties that only it can do:
// the last catch around every event it dispatches (exceptions must not cross
// the event loop) and the news that the system's locale changed.
class ShellApplication final : public QApplication {
 public:
  ShellApplication(int& argc, char** argv, std::function<void(std::exception_ptr)> on_exception,
                   std::function<void()> on_locale_change)
      : QApplication(argc, argv),
        on_exception_(std::move(on_exception)),
        on_locale_change_(std::move(on_locale_change)) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      on_exception_(std::current_exception());
      return false;
    }
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) on_locale_change_();
    return QApplication::event(event);
  }

 private:
  std::function<void(std::exception_ptr)> on_exception_;
  std::function<void()> on_locale_change_;
};

void ShowMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/psr-designer-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// Sets the application icon right after the window's first paint. Decoding
// the icon's images loads the toolkit's image format plugins, which would
// otherwise hold up the first frame by several milliseconds.
class IconAfterFirstPaint final : public QObject {
 public:
  explicit IconAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, qApp, [] { QApplication::setWindowIcon(ApplicationIcon()); });
      deleteLater();
    }
    return false;
  }
};

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<ShellApplication>(
          argc, argv, [this](std::exception_ptr e) { HandleException(e); },
          [this] { SetFormat({psr::LocaleDecimalSeparator()}); })),
      title_(ApplicationTitle(QCoreApplication::applicationFilePath())),
      error_box_(ShowMessageBox) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  SetFormat({psr::LocaleDecimalSeparator()});
  // The toolkit's own texts (the error box, the edit boxes' context menus,
  // translated in a Chinese session) need CJK glyphs too; and with the rows'
  // face as the default, no second face is loaded at start.
  QApplication::setFont(FontFor(FontRole::Row));
}

void TApplication::SetFormat(NumberFormat format) {
  format_ = format;
  for (const auto& follow : format_followers_) follow(format);
}

QWidget* TApplication::MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

void TApplication::Run() {
  if (QWidget* main = MainForm()) {
    new IconAfterFirstPaint(main);  // owned by the window
    main->show();
  }
  QApplication::exec();
}

void TApplication::HandleException(std::exception_ptr error) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (IsAbort(error)) return;
  ShowException(error);
}

void TApplication::ShowException(std::exception_ptr error) {
  error_box_(title_, ErrorBoxText(ExceptionMessage(error)));
}

void TApplication::Terminate() { QCoreApplication::quit(); }

}  // namespace psr::ui
