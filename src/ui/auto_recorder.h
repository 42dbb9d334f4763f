#pragma once
// The auto recorder's control window `TfrmRecStop`: its options form before a
// recording, and the small stop and pause window while one runs. The main
// window is hidden meanwhile; the lines go into its active list at the end.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/input_hooks.h"
#include "platform/registry.h"
#include "recording/recorder.h"
#include "shell/registry_settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace quillon::ui {

class MainWindow;

inline constexpr char kRecordWindowClass[] = "TfrmRecStop";

class TfrmRecStop : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    platform::InputHooks& hooks;
    // Where the window's settings live; none: defaults, nothing written.
    platform::Registry* registry = nullptr;
    // The clock the hooks stamp their events with.
    std::function<std::int64_t()> now = platform::steadyMilliseconds;
    // Hides the manual recorder's windows when a recording starts.
    std::function<void()> hideManualRecorder;
  };
  TfrmRecStop(MainWindow& main, Services services);
  ~TfrmRecStop() override;

  // `popAuto`: the options form, or with "do not show" ticked (and Shift not
  // held) straight into recording.
  void open();

  // The buttons, as a click runs them.
  void startRecording();  // btnKaisi
  void pauseOrResume();   // btnRecPause
  void stopRecording();   // btnRecStop
  void cancel();          // btnCancel

  bool recording() const { return recording_; }
  bool paused() const { return paused_; }
  const recording::Recorder& recorder() const { return recorder_; }
  // Takes the events the hooks have waiting now (they also arrive by themselves).
  void takeEvents();

  QPushButton* startButton() const { return btnKaisi_; }
  QToolButton* stopButton() const { return btnRecStop_; }
  QToolButton* pauseButton() const { return btnRecPause_; }
  QRadioButton* autoButton() const { return radAuto_; }
  QRadioButton* fixedButton() const { return radKotei_; }
  QSpinBox* intervalBox() const { return speKankaku_; }
  QRadioButton* contentButton(int content) const;
  QCheckBox* noShowBox() const { return chkNoShow_; }
  QLabel* hintTitle() const { return hintTitle_; }
  QLabel* hintText() const { return hintText_; }
  void nextHint();  // imgNext

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLargeForm();
  void showLargeForm();
  void showSmallForm();
  bool startHooks();
  void endHooks();
  void keepInsideWorkArea();
  void updateIgnoredArea();
  // Moves the form; the one way it is moved while recording.
  void placeAt(QPoint topLeft);
  recording::RecorderOptions options() const;
  shell::RecordWindowSettings currentSettings() const;

  MainWindow& main_;
  Services s_;
  recording::Recorder recorder_;
  shell::RecordWindowSettings settings_;
  bool recording_ = false;
  bool paused_ = false;
  bool blinkOn_ = false;
  QPoint dragOffset_;
  QPoint placedAt_;  // where the small form was put (see updateIgnoredArea)

  QWidget* large_ = nullptr;
  QWidget* small_ = nullptr;
  QPushButton* btnKaisi_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QRadioButton* radAuto_ = nullptr;
  QRadioButton* radKotei_ = nullptr;
  QSpinBox* speKankaku_ = nullptr;
  QRadioButton* radAll_ = nullptr;
  QRadioButton* radMouse_ = nullptr;
  QRadioButton* radKey_ = nullptr;
  QCheckBox* chkNoShow_ = nullptr;
  QLabel* hintTitle_ = nullptr;
  QLabel* hintText_ = nullptr;
  QToolButton* btnRecStop_ = nullptr;
  QToolButton* btnRecPause_ = nullptr;
  QTimer* tmrBmp_ = nullptr;
};

}  // namespace quillon::ui
