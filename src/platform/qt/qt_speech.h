#pragma once
// Speech through the espeak-ng program, waited for in a local event loop so
// the program's timers and windows go on meanwhile.
#include <QPointer>
#include <QProcess>
#include <QString>

#include "platform/system_devices.h"

namespace quillon::platform {

class QtSpeech : public Speech {
 public:
  explicit QtSpeech(QString program = QStringLiteral("espeak-ng")) : program_(std::move(program)) {}
  ~QtSpeech() override;
  bool speakAndWait(const std::string& text, const std::string& voice) override;
  bool speaking() const override { return !process_.isNull(); }
  void stop() override;

 private:
  static constexpr const char* kFallbackVoice = "ja";
  bool speakOnce(const std::string& text, const std::string& voice);

  QString program_;
  bool stopped_ = false;
  QPointer<QProcess> process_;
};

}  // namespace quillon::platform
