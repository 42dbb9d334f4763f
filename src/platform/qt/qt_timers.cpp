#include "platform/qt/qt_timers.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <ctime>
#include <thread>
#include <utility>

namespace quillon::platform {
namespace {

// What the connection keeps alive while a tick runs: the callback may destroy
// the timer that is calling it.
struct TickState {
  std::function<void()> onTick;
  bool firing = false;
};

class QtTimer final : public Timer {
 public:
  explicit QtTimer(std::function<void()> onTick)
      : state_(std::make_shared<TickState>(TickState{std::move(onTick), false})),
        timer_(new QTimer) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [state = state_] {
      const auto keep = state;
      keep->firing = true;
      if (keep->onTick) keep->onTick();
      keep->firing = false;
    });
  }

  ~QtTimer() override {
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    // Inside its own tick the QTimer is still on the call stack.
    if (state_->firing) {
      timer_->deleteLater();
    } else {
      delete timer_;
    }
  }

  QtTimer(const QtTimer&) = delete;
  QtTimer& operator=(const QtTimer&) = delete;

  void start(Milliseconds interval) override {
    interval_ = std::clamp(interval, Milliseconds{0}, Milliseconds{INT_MAX});
    timer_->start(static_cast<int>(interval_.count()));
  }
  void stop() override { timer_->stop(); }
  bool active() const override { return timer_->isActive(); }
  Milliseconds interval() const override { return interval_; }

 private:
  std::shared_ptr<TickState> state_;
  QTimer* timer_;
  Milliseconds interval_{0};
};

}  // namespace

QtTimers::QtTimers() : origin_(std::chrono::steady_clock::now()) {}

std::unique_ptr<Timer> QtTimers::createTimer(std::function<void()> onTick) {
  return std::make_unique<QtTimer>(std::move(onTick));
}

Milliseconds QtTimers::monotonicNow() const {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - origin_);
}

LocalDateTime QtTimers::localNow() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const auto sinceEpoch = std::chrono::duration_cast<Milliseconds>(now.time_since_epoch());
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  // A leap second reads as the last second of the minute.
  t.second = std::min(local.tm_sec, 59);
  t.millisecond = static_cast<int>(((sinceEpoch.count() % 1000) + 1000) % 1000);
  t.dayOfWeek = local.tm_wday;
  return t;
}

void QtTimers::sleepFor(Milliseconds duration) {
  if (duration > Milliseconds{0}) std::this_thread::sleep_for(duration);
}

}  // namespace quillon::platform
