// An empty window of the main window's size with the same font, for the start-up benchmark: the
// time this program takes to map its window is what the toolkit alone costs.
#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  app.setFont(QFont(QStringLiteral("IPAGothic"), 9));
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty window"));
  window.resize(413, 515);
  window.show();
  return app.exec();
}
