#include "ops/dial_up_steps.h"

#include <charconv>
#include <string>
#include <vector>

#include "model/field_splitter.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

using State = platform::DialUpConnection::State;

int wholeNumberOr0(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void DialUpSteps::dial(std::string_view parameter) {
  // Every comma cuts: the step's fields carry no "!COMMA!" of their own.
  const model::TDiv split(parameter, ',', model::TDiv::kRaw);
  const model::TArrStr& f = split.Fields();
  if (f[0].empty()) return;
  if (!s_.dialUp.activeConnections().empty()) return;
  platform::DialRequest request;
  request.entry = cp932::toUtf8(f[0]);
  if (f.size() > 1) request.redialAttempts = wholeNumberOr0(f[1]);
  if (f.size() > 2 && !f[2].empty()) {
    request.phoneNumber = cp932::toUtf8(f[2]);
    if (f.size() > 3) request.userName = cp932::toUtf8(f[3]);
    if (f.size() > 4) request.password = cp932::toUtf8(f[4]);
  }
  if (s_.dialUp.dial(request)) dialled_.insert(request.entry);
}

void DialUpSteps::hangUp(PlayerServices& player) {
  const WaitHold hold(player);
  const std::vector<platform::DialUpConnection> active = s_.dialUp.activeConnections();
  if (!active.empty() && active.front().state != State::Disconnected) {
    hangUpAndWait(active.front());
  }
}

void DialUpSteps::hangUpDialled() {
  for (const platform::DialUpConnection& c : s_.dialUp.activeConnections()) {
    if (dialled_.contains(c.id) && c.state != State::Disconnected) hangUpAndWait(c);
  }
  dialled_.clear();
}

void DialUpSteps::hangUpAndWait(const platform::DialUpConnection& connection) {
  // The limit bounds the whole hang-up, the request included.
  const auto until = s_.timers.monotonicNow() + s_.hangUpLimit;
  if (!s_.dialUp.hangUp(connection)) return;
  const auto listed = [&] {
    for (const platform::DialUpConnection& c : s_.dialUp.activeConnections()) {
      if (c.uuid == connection.uuid) return true;
    }
    return false;
  };
  while (listed() && s_.timers.monotonicNow() < until) s_.timers.sleepFor(s_.hangUpPoll);
}

void registerDialUpSteps(ExecutorRegistry& registry, DialUpSteps& steps) {
  registry.add(cp932::sj("Ｄ接続"), [&steps](StepContext& context) {
    steps.dial(context.step.parameter);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("Ｄ切断"), [&steps](StepContext& context) {
    steps.hangUp(context.player);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
