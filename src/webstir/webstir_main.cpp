// Webstir: shows a web page in a window of class "TfrmWebstir" titled
// "page title,URL", which the URL conditions read to know what it shows.
//   Webstir URL [OPTION]
// OPTION "new" opens a window of its own; otherwise a Webstir already running
// for this user shows the page in its window and this one ends at once.
#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <QWebEngineView>

namespace {

QString serverName() {
  return QStringLiteral("quillon-webstir-%1").arg(::getuid());
}

// The title keeps exactly two fields: commas of the page title become
// spaces, the URL is shown as loaded.
void retitle(QWebEngineView& view) {
  QString title = view.title();
  if (title == view.url().toString()) title.clear();  // no title of its own yet
  title.replace(QLatin1Char(','), QLatin1Char(' '));
  view.setWindowTitle(title + QLatin1Char(',') + view.url().toString());
}

// Hands the URL to the Webstir already running; false when there is none.
bool handOver(const QString& url) {
  QLocalSocket socket;
  socket.connectToServer(serverName());
  if (!socket.waitForConnected(1000)) return false;
  socket.write(url.toUtf8() + '\n');
  return socket.waitForBytesWritten(1000);
}

}  // namespace

int main(int argc, char** argv) {
  // Chromium's sandbox needs user namespaces that a root in a container lacks.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Pages are plain documents: no GPU process, and Chromium's own log kept
  // to errors, so that nothing floods the output of the program that
  // started Webstir.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --log-level=3");
  }
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext=false");
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The window's class, by which the conditions and the close query find it.
  QApplication::setApplicationName(QStringLiteral("TfrmWebstir"));
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) return 2;
  const QString url = args[1];
  const bool ownWindow = args.value(2) == QLatin1String("new");
  if (!ownWindow && handOver(url)) return 0;

  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::titleChanged, &view, [&view] { retitle(view); });
  QObject::connect(&view, &QWebEngineView::urlChanged, &view, [&view] { retitle(view); });
  view.resize(1024, 768);
  view.load(QUrl::fromUserInput(url));
  retitle(view);
  view.show();

  // Later starts without "new" show their pages here.
  QLocalServer server;
  if (!ownWindow || !handOver(QString())) {
    QLocalServer::removeServer(serverName());
    server.listen(serverName());
  }
  QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, &view] {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &view] {
        if (!socket->canReadLine()) return;
        const QString next = QString::fromUtf8(socket->readLine()).trimmed();
        if (!next.isEmpty()) {
          view.load(QUrl::fromUserInput(next));
          view.raise();
          view.activateWindow();
        }
        socket->disconnectFromServer();
      });
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return QApplication::exec();
}
