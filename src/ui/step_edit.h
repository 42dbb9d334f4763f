#pragma once
// What the main window hands the item editor and gets back from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/operation_line.h"

namespace quillon::ui {

struct StepEditRequest {
  model::ListKind list = model::ListKind::Begin;
  std::vector<std::string> lines;  // the whole active list
  int index = 0;                   // the step to open
  // Whether a kind's insert command is offered (Interface.ini may hide it).
  std::function<bool(std::string_view tag)> kindOffered;
  // The editor moved to another step; the main list's selection follows.
  std::function<void(int index)> currentChanged;
};

// On OK: the list to write back and the step to select.
struct StepEditResult {
  std::vector<std::string> lines;
  int index = 0;
};

}  // namespace quillon::ui
