// Notivo: shows the playing macro's message in a small window until it is
// asked to close.
//   Notivo POSITION ONTOP TEXT TITLE
// POSITION 0 centre, 1 top left, 2 bottom left, 3 top right, 4 bottom right;
// ONTOP "1" keeps the window above the others. The window never takes the
// focus, so the keys a macro types still reach their window.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPoint placed(int position, QSize size, QRect area) {
  const int margin = 8;
  const int left = area.left() + margin;
  const int right = area.right() - size.width() - margin;
  const int top = area.top() + margin;
  const int bottom = area.bottom() - size.height() - margin;
  switch (position) {
    case 1:
      return {left, top};
    case 2:
      return {left, bottom};
    case 3:
      return {right, top};
    case 4:
      return {right, bottom};
    default:
      return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2};
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The window's class, by which the player finds it to close it.
  QApplication::setApplicationName(QStringLiteral("TfrmStvNotivo"));
  const QStringList args = QApplication::arguments();
  const int position = args.value(1).toInt();
  const bool onTop = args.value(2) == QLatin1String("1");
  const QString text = args.value(3);
  const QString title = args.value(4, QStringLiteral("Quillon Tessaly"));

  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("sans-serif")});
  font.setPixelSize(13);
  QApplication::setFont(font);

  QWidget window;
  Qt::WindowFlags flags = Qt::Window | Qt::WindowDoesNotAcceptFocus;
  if (onTop) flags |= Qt::WindowStaysOnTopHint;
  window.setWindowFlags(flags);
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  window.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(text, &window);
  label->setObjectName(QStringLiteral("lblMessage"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setMinimumWidth(240);
  layout->addWidget(label);
  window.adjustSize();
  const auto place = [&window, position] {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      window.move(placed(position, window.frameSize(), screen->availableGeometry()));
    }
  };
  place();
  window.show();
  // The window manager's frame is known only once the window is shown.
  QTimer::singleShot(200, &window, place);
  return QApplication::exec();
}
