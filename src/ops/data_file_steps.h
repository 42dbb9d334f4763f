#pragma once
// Data files that feed a macro line by line: "読込み" pastes one line of a
// text file per pass of the Repeat list, "CSV   " splits one line into the
// CSV row, and "Column" pastes or stores one value of that row.
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "ops/text_paste.h"
#include "ops/value_destination.h"
#include "platform/files.h"

namespace quillon::ops {

struct DataFileServices {
  platform::Files& files;
  TextPaste& paste;   // the macro's paste method
  ValueSinks& sinks;  // store result for "Column" with a destination
  model::FieldExpander* expander = nullptr;
};

// Holds the CSV row, which lives as long as the program: plays, stops and
// loaded macros leave it as it is.
class DataFileSteps {
 public:
  explicit DataFileSteps(DataFileServices services) : services_(services) {}

  // "読込み": file[, start line or "s"]. In the Repeat list the line of this
  // pass (start + pass, or pass + 1); in step play the first such line; in the
  // Begin and End lists the whole file. A missing file stops the play; a
  // Repeat list that runs out of lines ends early (step play stops).
  StepOutcome readLine(StepContext& context);
  // "CSV   ": file[, start line]: the line of this pass becomes the CSV row,
  // cut at every comma. Missing file and running out as for "読込み", except
  // that step play does nothing at the end of the file.
  StepOutcome readCsvRow(StepContext& context);
  // "Column": column[, destination]. Column 0 is the whole row joined with
  // ","; with a destination the value is stored, else pasted.
  void pasteColumn(std::string_view parameter);

  const std::vector<std::string>& csvRow() const { return csvRow_; }

 private:
  DataFileServices services_;
  std::vector<std::string> csvRow_;
};

// Registers "読込み", "CSV   " and "Column". `steps` must outlive the
// registry's use.
void registerDataFileSteps(ExecutorRegistry& registry, DataFileSteps& steps);

}  // namespace quillon::ops
