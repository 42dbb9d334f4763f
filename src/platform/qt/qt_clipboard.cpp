#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/cp932.h"

namespace quillon::platform {
namespace {

// QGuiApplication::clipboard() needs the application object.
QClipboard* systemClipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return QGuiApplication::clipboard();
}

}  // namespace

std::optional<std::string> QtClipboard::text() {
  QClipboard* clipboard = systemClipboard();
  if (!clipboard) return std::nullopt;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  if (!data || !data->hasText()) return std::nullopt;
  const QByteArray utf8 = data->text().toUtf8();
  return cp932::fromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool QtClipboard::setText(const std::string& cp932) {
  QClipboard* clipboard = systemClipboard();
  if (!clipboard) return false;
  const std::string utf8 = cp932::toUtf8(cp932);
  clipboard->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                     QClipboard::Clipboard);
  return true;
}

}  // namespace quillon::platform
