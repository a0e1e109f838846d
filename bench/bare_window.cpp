// The yardstick of the start-up benchmark: a bare Qt window that shows maximised, is grabbed and
// saved as PNG, like `vantora --screenshot` does with the program's main window.
// Usage: vantora_bare_window OUT.png
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("VANTORA");
  window.showMaximized();
  QApplication::processEvents();
  return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
