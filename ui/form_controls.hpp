// The window's own small variants of the toolkit's controls.
#pragma once

#include <QPushButton>

namespace psr::ui {

// A push button that Enter (or the keypad's Enter) presses while it has the
// focus and no Shift, Ctrl or Alt key is held. Space presses it as usual.
// Outside a dialog Qt's buttons ignore Enter; the window has no default button,
// so only a focused button answers it.
class FormButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace psr::ui
