#include "ops/web_steps.h"

#include <string>

#include "model/field_splitter.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

// The browser waits hold the list but leave the start/stop hot key working.
// A browser error leaves the step; the run log says which and why.
void logFailure(PlayerServices& player, std::string_view kindTag,
                const platform::BrowserStatus& status) {
  if (status) return;
  player.writeLog(std::string(kindTag) + ": " + cp932::fromUtf8(status.error));
}

}  // namespace

void WebSteps::showInWebstir(std::string_view parameter) {
  if (!s_.webstir || parameter.empty()) return;
  if (!s_.webstir->files.exists(s_.webstir->program)) return;
  const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = div.Fields();
  const std::string option = f.size() > 1 ? f[1] : std::string("0");
  s_.webstir->processes.launch({s_.webstir->program, cp932::toUtf8(f[0]), cp932::toUtf8(option)},
                               "");
}

void WebSteps::openUrl(std::string_view parameter, PlayerServices& player) {
  if (!s_.browser || parameter.empty()) return;
  platform::BrowserStatus status;
  {
    const WaitHold hold(player);
    status = s_.browser->open(cp932::toUtf8(parameter));
  }
  logFailure(player, cp932::sj("URL2  "), status);
}

void WebSteps::form(std::string_view parameter, PlayerServices& player) {
  if (!s_.browser || !s_.browser->live()) return;
  platform::BrowserStatus status;
  {
    const WaitHold hold(player);
    const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, s_.expander);
    if (div.Count() != 4) return;
    const model::TArrStr& f = div.Fields();
    s_.timers.sleepFor(s_.beforeForm);
    const std::string form = cp932::toUtf8(f[0]);
    if (f[1] == cp932::sj("ｻﾌﾞﾐｯﾄ")) {
      status = s_.browser->submitForm(form);
      if (status) {
        s_.timers.sleepFor(s_.afterSubmit);
        status = s_.browser->waitUntilReady();
      }
    } else {
      status = s_.browser->setFormValue(form, cp932::toUtf8(f[2]), cp932::toUtf8(f[3]));
    }
  }
  logFailure(player, cp932::sj("FORM  "), status);
}

void registerWebSteps(ExecutorRegistry& registry, WebSteps& steps) {
  if (steps.hasWebstir()) {
    registry.add(cp932::sj("ＵＲＬ"), [&steps](StepContext& context) {
      steps.showInWebstir(context.step.parameter);
      return StepOutcome::Continue;
    });
  }
  if (!steps.hasBrowser()) return;
  registry.add(cp932::sj("URL2  "), [&steps](StepContext& context) {
    steps.openUrl(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("FORM  "), [&steps](StepContext& context) {
    steps.form(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
