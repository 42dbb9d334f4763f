#include "ui/desktop_wallpaper.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QUrl>
#include <cstring>

#include "platform/x11/x11_root_background.h"

namespace quillon::ui {
namespace {

bool gnomeRuns() {
  const QString desktop = QProcessEnvironment::systemEnvironment().value("XDG_CURRENT_DESKTOP");
  return desktop.contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

bool gsettings(const QString& key, const QString& value) {
  return QProcess::execute(QStringLiteral("gsettings"),
                           {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                            key, value}) == 0;
}

QSize screenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {1024, 768};
  // The root window spans every screen.
  return screen->virtualGeometry().size();
}

// The image laid out on the whole root window as the style says, on black.
QImage composed(const QImage& picture, platform::WallpaperStyle style, QSize size) {
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  switch (style) {
    case platform::WallpaperStyle::Tile:
      painter.drawTiledPixmap(canvas.rect(), QPixmap::fromImage(picture));
      break;
    case platform::WallpaperStyle::Stretch:
      painter.drawImage(canvas.rect(), picture);
      break;
    case platform::WallpaperStyle::Centre:
      painter.drawImage((size.width() - picture.width()) / 2,
                        (size.height() - picture.height()) / 2, picture);
      break;
  }
  return canvas;
}

platform::Image toImage(const QImage& rgb32) {
  platform::Image image;
  image.width = rgb32.width();
  image.height = rgb32.height();
  image.bgra.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.bgra.data() + static_cast<std::size_t>(y) * image.width * 4,
                rgb32.constScanLine(y), static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}

}  // namespace

bool DesktopWallpaper::set(const std::string& path, platform::WallpaperStyle style) {
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  if (gnomeRuns()) {
    const char* options = style == platform::WallpaperStyle::Tile      ? "wallpaper"
                          : style == platform::WallpaperStyle::Stretch ? "stretched"
                                                                       : "centered";
    const QString uri = QUrl::fromLocalFile(file).toString();
    return gsettings(QStringLiteral("picture-options"), QString::fromLatin1(options)) &&
           gsettings(QStringLiteral("picture-uri"), uri) &&
           gsettings(QStringLiteral("picture-uri-dark"), uri);
  }
  const QImage picture(file);
  if (picture.isNull()) return false;
  const QImage canvas =
      composed(picture.convertToFormat(QImage::Format_RGB32), style, screenSize());
  return platform::x11::setRootBackground(toImage(canvas));
}

bool DesktopWallpaper::clear() {
  if (gnomeRuns()) {
    return gsettings(QStringLiteral("picture-uri"), QString()) &&
           gsettings(QStringLiteral("picture-uri-dark"), QString());
  }
  return platform::x11::setRootBackground(platform::Image{});
}

}  // namespace quillon::ui
