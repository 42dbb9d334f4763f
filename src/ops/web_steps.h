#pragma once
// "ＵＲＬ": a page shown by the companion Webstir, whose window the URL
// conditions watch. "URL2  " and "FORM  ": pages opened in the kept browser
// window and its forms filled in and submitted.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "platform/browser.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/timers.h"

namespace quillon::ops {

// Where Webstir is and how it is started (native texts).
struct WebstirCompanion {
  platform::Processes& processes;
  platform::Files& files;
  std::string program;  // the Webstir program in the program folder
};

struct WebStepServices {
  platform::Browser* browser;  // null: "URL2  " and "FORM  " cannot play
  platform::Timers& timers;
  model::FieldExpander* expander = nullptr;
  std::optional<WebstirCompanion> webstir = std::nullopt;  // none: "ＵＲＬ" cannot play
  // Pauses of the form step: before it looks at the page, after a submit.
  std::chrono::milliseconds beforeForm{500};
  std::chrono::milliseconds afterSubmit{100};
};

class WebSteps {
 public:
  explicit WebSteps(WebStepServices services) : s_(std::move(services)) {}
  bool hasBrowser() const { return s_.browser != nullptr; }
  bool hasWebstir() const { return s_.webstir.has_value(); }

  // "ＵＲＬ": "URL[,option]". Starts Webstir with the URL and the option
  // ("new" for a window of its own; "0" without one) and does not wait.
  // Nothing happens without Webstir or with an empty parameter.
  void showInWebstir(std::string_view parameter);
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

// Gives "ＵＲＬ", "URL2  " and "FORM  " their executors, those the services
// can play; `steps` must outlive the registry.
void registerWebSteps(ExecutorRegistry& registry, WebSteps& steps);

}  // namespace quillon::ops
