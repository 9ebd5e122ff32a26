// The application shell: a thin layer over the toolkit's application object
// that creates the one window, runs the event loop and shows in the error box
// whatever exception reaches the top level. The exit code is always 0.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace psr::ui {

class TApplication {
 public:
  // Shows one error box and returns when it is closed.
  using ErrorBox = std::function<void(const QString& title, const QString& text)>;

  // Creates the toolkit's application object and the application title from
  // the program file's name.
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Takes the decimal separator from the user's numeric locale and makes the
  // window's row font the toolkit's default.
  void Initialize();

  // Creates a window owned by the application; the first one is the main
  // window. `form` is set once the window exists and stays null when building
  // it throws; the exception goes on to the caller.
  template <class Form>
  void CreateForm(Form*& form) {
    form = nullptr;
    auto created = std::make_unique<Form>([this](std::exception_ptr e) { HandleException(e); });
    form = created.get();
    forms_.push_back(std::move(created));
  }

  // Shows the main window, gives the application its icon once the window
  // is painted, and runs the event loop until the window is closed.
  void Run();

  // For an exception caught while an event was handled: releases a mouse
  // grab and shows the error box; an EAbort passes silently.
  void HandleException(std::exception_ptr error);
  // Shows the error box for the exception: the application title, its
  // message with the '.' rule, a stop icon and one OK button.
  void ShowException(std::exception_ptr error);
  // Ends the event loop.
  void Terminate();

  const QString& Title() const { return title_; }
  QWidget* MainForm() const;
  // Replaces the modal message box, so that tests can see what it would show.
  void SetErrorBox(ErrorBox box) { error_box_ = std::move(box); }

 private:
  std::unique_ptr<QApplication> qt_;
  QString title_;
  ErrorBox error_box_;
  // Destroyed before qt_: widgets must go before the application object.
  std::vector<std::unique_ptr<QWidget>> forms_;
};

// The program's entry: Initialize, CreateForm of the main window into
// main_form, Run. An exception that escapes any of them is shown in the error
// box; the result is 0 in every case, the process's exit code.
template <class Form>
int RunApplication(TApplication& application, Form*& main_form) {
  try {
    application.Initialize();
    application.CreateForm(main_form);
    application.Run();
  } catch (...) {
    application.ShowException(std::current_exception());
  }
  return 0;
}

}  // namespace psr::ui
