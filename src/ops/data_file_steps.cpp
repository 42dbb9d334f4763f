#include "ops/data_file_steps.h"

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

struct DataFileRequest {
  std::string path;  // native
  bool clipboardOnly = false;
  long long firstLine = 1;  // the line of pass 0
};

bool isClipboardOnlyFlag(const std::string& field) {
  return field == "s" || field == "S";
}

// file[, start line or "s"]; a start that is no number or below 1 is 1.
// `sMeansClipboardOnly`: "読込み" reads "s" as "clipboard only", "CSV   " as
// no start line.
DataFileRequest parseRequest(std::string_view parameter, model::FieldExpander* expander,
                             bool sMeansClipboardOnly) {
  const model::TDiv splitter(parameter, ',', model::TDiv::kExpandAll, expander);
  const model::TArrStr& fields = splitter.Fields();
  DataFileRequest request;
  request.path = platform::nativePath(fields[0]);
  if (fields.size() >= 2) {
    if (isClipboardOnlyFlag(fields[1])) {
      request.clipboardOnly = sMeansClipboardOnly;
    } else if (const auto start = model::parseDecimal(fields[1]); start && *start >= 1) {
      request.firstLine = *start;
    }
  }
  return request;
}

enum class LineStatus { FileMissing, PastTheEnd, Found };

struct DataLine {
  LineStatus status;
  std::string text;
};

// The line numbered `number` (from 1). A file that cannot be read counts as
// one that has run out.
DataLine readDataLine(platform::Files& files, const std::string& path, long long number) {
  if (!files.exists(path)) return {LineStatus::FileMissing, {}};
  const auto content = files.readAll(path);
  if (!content) return {LineStatus::PastTheEnd, {}};
  const auto line = platform::lineAt(*content.value, number);
  if (!line) return {LineStatus::PastTheEnd, {}};
  return {LineStatus::Found, std::string(*line)};
}

std::vector<std::string> splitAtCommas(std::string_view line) {
  std::vector<std::string> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    values.emplace_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

}  // namespace

StepOutcome DataFileSteps::readLine(StepContext& context) {
  const DataFileRequest request =
      parseRequest(context.step.parameter, services_.expander, /*sMeansClipboardOnly=*/true);
  const bool perPass = context.stepPlay || context.list == model::ListKind::Repeat;
  if (!perPass) {
    // Begin and End lists: the whole file. The start line does not apply, so
    // the file is field 0 here too (not the parameter with its commas).
    if (!services_.files.exists(request.path)) {
      context.player.stop();
      return StepOutcome::EndTick;
    }
    const auto content = services_.files.readAll(request.path);
    if (content)
      services_.paste.paste(platform::linesWithCrLf(*content.value), request.clipboardOnly);
    return StepOutcome::Continue;
  }
  const DataLine line =
      readDataLine(services_.files, request.path, request.firstLine + context.pass);
  switch (line.status) {
    case LineStatus::FileMissing:
      context.player.stop();
      return StepOutcome::EndTick;
    case LineStatus::PastTheEnd:
      if (context.stepPlay) {
        context.player.stop();
      } else {
        context.player.endRepeatListEarly();
      }
      return StepOutcome::EndTick;
    case LineStatus::Found:
      break;
  }
  services_.paste.paste(line.text, request.clipboardOnly);
  return StepOutcome::Continue;
}

StepOutcome DataFileSteps::readCsvRow(StepContext& context) {
  const DataFileRequest request =
      parseRequest(context.step.parameter, services_.expander, /*sMeansClipboardOnly=*/false);
  const DataLine line =
      readDataLine(services_.files, request.path, request.firstLine + context.pass);
  switch (line.status) {
    case LineStatus::FileMissing:
      context.player.stop();
      return StepOutcome::EndTick;
    case LineStatus::PastTheEnd:
      if (context.stepPlay) return StepOutcome::Continue;
      context.player.endRepeatListEarly();
      return StepOutcome::EndTick;
    case LineStatus::Found:
      break;
  }
  csvRow_ = splitAtCommas(line.text);
  return StepOutcome::Continue;
}

void DataFileSteps::pasteColumn(std::string_view parameter) {
  const model::TDiv splitter(parameter, ',', 1, services_.expander);
  const model::TArrStr& fields = splitter.Fields();
  const bool hasDestination = fields.size() == 2;
  std::string columnText;
  if (hasDestination) {
    columnText = fields[0];
  } else {
    columnText =
        services_.expander ? services_.expander->fullExpansion(parameter) : std::string(parameter);
  }
  const int column = model::parseDecimal(columnText).value_or(0);
  if (column < 0 || column > static_cast<int>(csvRow_.size())) return;

  std::string value;
  if (column == 0) {
    for (std::size_t i = 0; i < csvRow_.size(); ++i) {
      if (i > 0) value += ',';
      value += csvRow_[i];
    }
  } else {
    value = csvRow_[static_cast<std::size_t>(column - 1)];
  }
  if (hasDestination) {
    services_.sinks.store(value, fields[1]);
  } else {
    services_.paste.paste(value, /*clipboardOnly=*/false);
  }
}

void registerDataFileSteps(ExecutorRegistry& registry, DataFileSteps& steps) {
  registry.add(cp932::sj("読込み"),
               [&steps](StepContext& context) { return steps.readLine(context); });
  registry.add(cp932::sj("CSV   "),
               [&steps](StepContext& context) { return steps.readCsvRow(context); });
  registry.add(cp932::sj("Column"), [&steps](StepContext& context) {
    steps.pasteColumn(context.step.parameter);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
