#include "platform/qt/qt_speech.h"

#include <QEventLoop>

namespace quillon::platform {

QtSpeech::~QtSpeech() {
  stop();
}

bool QtSpeech::speakAndWait(const std::string& text, const std::string& voice) {
  if (speaking()) return false;
  if (speakOnce(text, voice)) return true;
  // A voice espeak-ng does not have ends it at once: speak in the default one.
  return voice != kFallbackVoice && !stopped_ && speakOnce(text, kFallbackVoice);
}

bool QtSpeech::speakOnce(const std::string& text, const std::string& voice) {
  stopped_ = false;
  QProcess process;
  process_ = &process;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
    if (process.state() == QProcess::NotRunning) loop.quit();
  });
  // The text goes through standard input, so no text is taken for an option.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program_,
                {QStringLiteral("-v"), QString::fromStdString(voice), QStringLiteral("--stdin")});
  if (!process.waitForStarted(5000)) {
    process_ = nullptr;
    return false;
  }
  process.write(QByteArray::fromStdString(text));
  process.closeWriteChannel();
  if (process.state() != QProcess::NotRunning) loop.exec();
  process_ = nullptr;
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void QtSpeech::stop() {
  if (!process_) return;
  stopped_ = true;
  process_->kill();
  process_->waitForFinished(2000);
}

}  // namespace quillon::platform
