#include "macro_check.h"

#include "model/line_checks.h"
#include "model/macro_file.h"

namespace quillon::stvtool {
namespace {

using model::ListKind;


// A macro file starts with the header marker; anything else (an empty file,
// an image, a text file) is not one, even though the reader would not look.
const char* notAMacroReason(std::string_view bytes) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.substr(0, model::kMacroHeaderMarker.size()) != model::kMacroHeaderMarker) {
    const auto firstLine = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (firstLine.find('\0') != std::string_view::npos) return "the file holds binary data";
    return "the file does not begin with the header \"Tessalyquorden_File\"";
  }
  return nullptr;
}

void error(CheckReport& report, std::string message) {
  report.messages.push_back("error: " + std::move(message));
  ++report.errors;
}

}  // namespace

CheckReport checkMacroBytes(std::string_view bytes) {
  CheckReport report;
  if (const char* reason = notAMacroReason(bytes)) {
    error(report, std::string("not a macro file: ") + reason);
    return report;
  }
  const model::LoadResult loaded = model::readMacro(bytes, model::MacroSettings{});
  if (loaded.failed) {
    error(report, "the file does not load: " + loaded.reason);
    return report;
  }
  for (ListKind kind : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    const auto& lines = loaded.document.list(kind);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      for (const auto& problem : model::checkLine(lines[i], kind)) {
        const bool isError = problem.severity == model::LineProblem::Severity::Error;
        report.messages.push_back(std::string(isError ? "error: " : "warning: ") +
                                  model::listKindName(kind) + " line " + std::to_string(i + 1) + ": " +
                                  problem.message);
        ++(isError ? report.errors : report.warnings);
      }
    }
  }
  return report;
}

}  // namespace quillon::stvtool
