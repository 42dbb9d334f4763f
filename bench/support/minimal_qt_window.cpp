// The floor Stavo's start-up and memory are measured against: a Qt Widgets
// window with what Stavo's main window has at least, a menu, a tool bar, a
// table and a status bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal Qt window"));
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
  QToolBar* tools = window.addToolBar(QStringLiteral("tools"));
  tools->addAction(QStringLiteral("New"));
  tools->addAction(QStringLiteral("Open"));
  auto* table = new QTableWidget(20, 6, &window);
  window.setCentralWidget(table);
  window.statusBar()->showMessage(QStringLiteral("ready"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
