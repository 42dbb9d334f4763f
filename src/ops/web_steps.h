#pragma once
// "URL2  " and "FORM  ": pages opened in the kept browser window and its
// forms filled in and submitted.
#include <chrono>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "platform/browser.h"
#include "platform/timers.h"

namespace quillon::ops {

struct WebStepServices {
  platform::Browser& browser;
  platform::Timers& timers;
  model::FieldExpander* expander = nullptr;
  // Pauses of the form step: before it looks at the page, after a submit.
  std::chrono::milliseconds beforeForm{500};
  std::chrono::milliseconds afterSubmit{100};
};

class WebSteps {
 public:
  explicit WebSteps(WebStepServices services) : s_(services) {}

  // "URL2  ": the whole parameter is the URL (commas included). The running
  // list is held until the page is interactive.
  void openUrl(std::string_view parameter, PlayerServices& player);
  // "FORM  ": form name, type, item name, value. Type "ｻﾌﾞﾐｯﾄ" submits the
  // form and waits for the next page; any other type sets the item's value.
  // Nothing happens without a live browser or with other than four fields.
  void form(std::string_view parameter, PlayerServices& player);

 private:
  WebStepServices s_;
};

// Gives "URL2  " and "FORM  " their executors; `steps` must outlive the
// registry.
void registerWebSteps(ExecutorRegistry& registry, WebSteps& steps);

}  // namespace quillon::ops
