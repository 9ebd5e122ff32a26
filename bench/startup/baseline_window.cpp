// The yardstick for the window's start-up: a minimal Qt 6 Widgets program that
// shows as many plain widgets as the calculator window has (3 frames, 93
// labels, 46 line edits, 3 push buttons) in a window of the same size, with
// the toolkit's default font and plain ASCII texts, and nothing else.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(761, 637);
  window.setWindowTitle(QStringLiteral("baseline"));

  // Three frames side by side, each with rows of label, line edit, label.
  constexpr int kFrames = 3;
  constexpr int kFrameWidth = 250;
  constexpr int kRowsPerFrame = 16;  // 46 rows in all: 16 + 15 + 15
  constexpr int kRowPitch = 24;
  int row_count = 0;
  for (int i = 0; i < kFrames; ++i) {
    auto* frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(i * (kFrameWidth + 5), 31, kFrameWidth, 600);
    for (int row = 0; row < kRowsPerFrame && row_count < 46; ++row, ++row_count) {
      const int top = 4 + kRowPitch * row;
      auto* caption = new QLabel(QStringLiteral("Label %1").arg(row_count), frame);
      caption->setGeometry(8, top, 100, 13);
      auto* edit = new QLineEdit(QStringLiteral("0"), frame);
      edit->setGeometry(120, top, 81, 21);
      auto* unit = new QLabel(QStringLiteral("V"), frame);
      unit->setGeometry(210, top + 4, 30, 13);
    }
  }
  // With the 92 row labels, 93 labels in all; then the three buttons.
  auto* heading = new QLabel(QStringLiteral("Heading"), &window);
  heading->setGeometry(88, 4, 132, 21);
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QStringLiteral("Button"), &window);
    button->setGeometry(320 + 72 * i, 0, 60, 25);
  }
  window.show();
  return app.exec();
}
