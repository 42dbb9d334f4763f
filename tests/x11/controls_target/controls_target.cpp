// A small Qt Widgets program whose controls the AT-SPI tests drive: a line
// edit, a check box, a combo box, a tab widget, a slider whose label says
// where it stands and a menu bar whose commands write what they did into the
// line edit. The window title is the first argument; with "--print-on-enter"
// after it, Enter in the line edit writes its text as a line to standard
// output (for typing tests).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("controls target"));

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* edit = new QLineEdit;
  auto* check = new QCheckBox(QStringLiteral("確認する"));
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("りんご"), QStringLiteral("Apricot"), QStringLiteral("Apple"),
                   QStringLiteral("Banana")});
  auto* tabs = new QTabWidget;
  for (const char* caption : {"一枚目", "二枚目", "三枚目"}) {
    tabs->addTab(new QLabel(QString::fromUtf8(caption) + QStringLiteral(" page")),
                 QString::fromUtf8(caption));
  }
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(0, 100);
  slider->setValue(50);
  auto* position = new QLabel(QStringLiteral("slider 50"));
  QObject::connect(slider, &QSlider::valueChanged, position, [position](int value) {
    position->setText(QStringLiteral("slider %1").arg(value));
  });
  layout->addWidget(edit);
  layout->addWidget(check);
  layout->addWidget(combo);
  layout->addWidget(tabs);
  layout->addWidget(slider);
  layout->addWidget(position);
  window.setCentralWidget(central);

  // Menu commands say in the line edit that they ran.
  auto command = [edit](QMenu* menu, const QString& caption) {
    menu->addAction(caption, edit,
                    [edit, caption] { edit->setText(QStringLiteral("ran ") + caption); });
  };
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  command(file, QStringLiteral("New"));
  command(file, QStringLiteral("Open"));
  file->addSeparator();
  QMenu* recent = file->addMenu(QStringLiteral("Recent"));
  command(recent, QStringLiteral("First"));
  command(recent, QStringLiteral("Second"));
  QMenu* tools = window.menuBar()->addMenu(QStringLiteral("&Tools"));
  command(tools, QStringLiteral("標準"));
  QAction* disabled = tools->addAction(QStringLiteral("Disabled"));
  disabled->setEnabled(false);

  if (argc > 2 && std::strcmp(argv[2], "--print-on-enter") == 0) {
    QObject::connect(edit, &QLineEdit::returnPressed, [edit] {
      std::printf("%s\n", edit->text().toUtf8().constData());
      std::fflush(stdout);
    });
  }

  window.resize(480, 360);
  window.show();
  return app.exec();
}
