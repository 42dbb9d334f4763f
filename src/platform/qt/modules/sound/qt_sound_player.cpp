#include "platform/qt/modules/sound/qt_sound_player.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace quillon::platform {

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::play(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) return false;
  auto* player = new QMediaPlayer(&owner_);
  auto* output = new QAudioOutput(player);
  player->setAudioOutput(output);
  // Errors (not a sound, no device) end the player quietly.
  QObject::connect(player, &QMediaPlayer::errorOccurred, player, &QObject::deleteLater);
  QObject::connect(
      player, &QMediaPlayer::mediaStatusChanged, player,
      [player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
          player->deleteLater();
        }
      });
  player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  player->play();
  return true;
}

int QtSoundPlayer::playing() const {
  return static_cast<int>(owner_.findChildren<QMediaPlayer*>().size());
}

}  // namespace quillon::platform
