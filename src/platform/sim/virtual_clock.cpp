#include "platform/sim/virtual_clock.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace quillon::platform::sim {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr LocalDateTime kDefaultStart{2001, 1, 1, 0, 0, 0, 0, 1};

}  // namespace

class VirtualClock::VirtualTimer : public Timer {
 public:
  VirtualTimer(VirtualClock* clock, std::function<void()> onTick)
      : clock_(clock), onTick_(std::make_shared<const std::function<void()>>(std::move(onTick))) {
    slot_ = clock_->attach(this);
  }
  ~VirtualTimer() override {
    if (clock_) clock_->detach(slot_);
  }

  void start(Milliseconds interval) override {
    interval_ = std::max(interval, Milliseconds{0});
    if (!clock_) return;
    if (!active_) {
      active_ = true;
      ++clock_->active_;
    }
    clock_->schedule(slot_, clock_->now_ + interval_);
  }
  void stop() override {
    if (!active_) return;
    active_ = false;
    if (!clock_) return;
    --clock_->active_;
    clock_->unschedule(slot_);
  }
  bool active() const override { return active_; }
  Milliseconds interval() const override { return interval_; }

 private:
  friend class VirtualClock;

  VirtualClock* clock_;  // null once the clock is gone
  std::uint32_t slot_ = 0;
  // Shared so that a callback that destroys its own timer keeps running.
  std::shared_ptr<const std::function<void()>> onTick_;
  Milliseconds interval_{0};
  bool active_ = false;
};

VirtualClock::VirtualClock() {
  setLocalStart(kDefaultStart);
}

VirtualClock::~VirtualClock() {
  for (Slot& slot : slots_) {
    if (!slot.timer) continue;
    slot.timer->clock_ = nullptr;
    slot.timer->active_ = false;
  }
}

std::unique_ptr<Timer> VirtualClock::createTimer(std::function<void()> onTick) {
  return std::make_unique<VirtualTimer>(this, std::move(onTick));
}

LocalDateTime VirtualClock::localNow() const {
  using namespace std::chrono;
  const sys_time<milliseconds> t{milliseconds{localBaseMs_ + (now_ - monoBase_).count()}};
  const sys_days day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{t - day};
  LocalDateTime out;
  out.year = static_cast<int>(date.year());
  out.month = static_cast<int>(static_cast<unsigned>(date.month()));
  out.day = static_cast<int>(static_cast<unsigned>(date.day()));
  out.hour = static_cast<int>(time.hours().count());
  out.minute = static_cast<int>(time.minutes().count());
  out.second = static_cast<int>(time.seconds().count());
  out.millisecond = static_cast<int>(time.subseconds().count());
  out.dayOfWeek = static_cast<int>(weekday{day}.c_encoding());
  return out;
}

void VirtualClock::sleepFor(Milliseconds duration) {
  if (duration <= Milliseconds{0}) return;
  now_ += duration;
  slept_ += duration;
}

void VirtualClock::setLocalStart(const LocalDateTime& start) {
  using namespace std::chrono;
  const year_month_day date{year{start.year}, month{static_cast<unsigned>(start.month)},
                            day{static_cast<unsigned>(start.day)}};
  const bool timeOk = start.hour >= 0 && start.hour < 24 && start.minute >= 0 &&
                      start.minute < 60 && start.second >= 0 && start.second < 60 &&
                      start.millisecond >= 0 && start.millisecond < 1000;
  if (start.month < 1 || start.day < 1 || !date.ok() || !timeOk) {
    throw std::invalid_argument("no such local date-time: " + std::to_string(start.year) + "-" +
                                std::to_string(start.month) + "-" + std::to_string(start.day) +
                                " " + std::to_string(start.hour) + ":" +
                                std::to_string(start.minute) + ":" + std::to_string(start.second));
  }
  const milliseconds sinceEpoch = sys_days{date}.time_since_epoch() + hours{start.hour} +
                                  minutes{start.minute} + seconds{start.second} +
                                  milliseconds{start.millisecond};
  localBaseMs_ = sinceEpoch.count();
  monoBase_ = now_;
}

void VirtualClock::advance(Milliseconds duration) {
  const Milliseconds until = now_ + std::max(duration, Milliseconds{0});
  std::uint64_t fired = 0;
  while (fireNext(until, fired)) {
  }
  now_ = std::max(now_, until);
}

bool VirtualClock::runUntil(const std::function<bool()>& done, Milliseconds limit) {
  const Milliseconds until = now_ + std::max(limit, Milliseconds{0});
  if (done()) return true;
  std::uint64_t fired = 0;
  while (fireNext(until, fired)) {
    if (done()) return true;
  }
  now_ = std::max(now_, until);
  return done();
}

bool VirtualClock::runUntilIdle(Milliseconds limit) {
  return runUntil([this] { return active_ == 0; }, limit);
}

std::optional<Milliseconds> VirtualClock::nextDue() {
  skipStale();
  if (queue_.empty()) return std::nullopt;
  return std::max(now_, Milliseconds{queue_.top().at});
}

std::uint32_t VirtualClock::attach(VirtualTimer* timer) {
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[slot].timer = timer;
  return slot;
}

void VirtualClock::detach(std::uint32_t slot) {
  if (slots_[slot].timer->active_) --active_;
  unschedule(slot);
  slots_[slot].timer = nullptr;
  freeSlots_.push_back(slot);
}

void VirtualClock::schedule(std::uint32_t slot, Milliseconds at) {
  const std::uint64_t generation = ++slots_[slot].generation;
  queue_.push(Due{at.count(), sequence_++, generation, slot});
}

void VirtualClock::unschedule(std::uint32_t slot) {
  ++slots_[slot].generation;
}

void VirtualClock::skipStale() {
  while (!queue_.empty()) {
    const Due& top = queue_.top();
    const Slot& slot = slots_[top.slot];
    if (slot.timer && slot.generation == top.generation) return;
    queue_.pop();
  }
}

bool VirtualClock::fireNext(Milliseconds until, std::uint64_t& firedThisCall) {
  skipStale();
  if (queue_.empty() || Milliseconds{queue_.top().at} > until) return false;
  const Due due = queue_.top();
  const Milliseconds at = std::max(now_, Milliseconds{due.at});
  if (at != instant_) {
    instant_ = at;
    firedAtInstant_ = 0;
  }
  // Checked before the entry is taken, so the schedule stays intact.
  if (limits_.perCall && firedThisCall >= limits_.perCall) {
    throw RunawayTimers("more than " + std::to_string(limits_.perCall) +
                        " timer firings in one run of the virtual clock");
  }
  if (limits_.perInstant && firedAtInstant_ >= limits_.perInstant) {
    throw RunawayTimers("more than " + std::to_string(limits_.perInstant) + " timer firings at " +
                        std::to_string(at.count()) + " ms without time passing");
  }
  queue_.pop();
  ++firedThisCall;
  ++firedAtInstant_;
  ++firings_;
  now_ = at;
  VirtualTimer* timer = slots_[due.slot].timer;
  schedule(due.slot, at + timer->interval_);
  const auto onTick = timer->onTick_;
  (*onTick)();
  return true;
}

}  // namespace quillon::platform::sim
