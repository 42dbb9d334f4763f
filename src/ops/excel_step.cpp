#include "ops/excel_step.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/native_path.h"

namespace quillon::ops {
namespace {

// The last field keeps a destination such as "$name$" a name.
constexpr int kSplitMode = 5;
// The limits of the sheets the step was made for.
constexpr int kMaxRow = 65536;
constexpr int kMaxColumn = 256;

// An integer field; anything that is not one counts as 1. An integer too
// large for int stays too large (never row 1 by accident).
int numberField(std::string_view text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return 1;
  if (ec == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
  if (ec != std::errc()) return 1;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Holds the running list for the whole step, released on every way out.
std::string withQuotes(std::string text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

}  // namespace

ExcelSteps::~ExcelSteps() = default;

void ExcelSteps::log(std::string_view what, std::string_view detail) {
  if (!s_.log) return;
  s_.log(cp932::sj("Excelの操作: ") + std::string(what) + std::string(detail));
}

void ExcelSteps::run(std::string_view parameter, PlayerServices& player) {
  if (parameter.empty()) return;
  const WaitHold hold(player);
  const model::TDiv split(parameter, ',', kSplitMode, s_.expander);
  const model::TArrStr& f = split.Fields();
  const std::string& operation = f.empty() ? std::string() : f[0];
  if (platform::sameName(operation, "release")) {
    release();
    return;
  }
  if (f.size() < 6) {
    log(cp932::sj("項目が足りません: "), parameter);
    return;
  }
  const bool read = platform::sameName(operation, "read");
  const bool write = platform::sameName(operation, "write");
  const bool rows = platform::sameName(operation, "rows_count");
  const bool columns = platform::sameName(operation, "cols_count");
  if (!read && !write && !rows && !columns) {
    log(cp932::sj("操作が違います: "), operation);
    return;
  }
  const int row = numberField(f[3]);
  const int column = numberField(f[4]);
  if (row > kMaxRow || column > kMaxColumn) {
    log(cp932::sj("行または列が範囲外です: "), f[3] + "," + f[4]);
    return;
  }
  TExcel* record = bookFor(f[1], f[2]);
  if (!record) return;
  workbook::Book& book = *record->book;

  if (rows || columns) {
    const workbook::CellRef last = book.lastCell();
    s_.sinks.store(std::to_string(rows ? last.row : last.column), f[5]);
    return;
  }
  const bool wholeRow = read && f[4] == "0";
  if (row < 1 || (column < 1 && !wholeRow)) {
    log(cp932::sj("行または列が範囲外です: "), f[3] + "," + f[4]);
    return;
  }
  if (read) {
    std::string text;
    if (wholeRow) {
      const int count = book.lastCell().column;
      for (int c = 1; c <= count; ++c) {
        if (c > 1) text += ',';
        text += withQuotes(book.cellText({row, c}));
      }
    } else {
      text = book.cellText({row, column});
    }
    s_.sinks.store(cp932::fromUtf8(text), f[5]);
    return;
  }
  // write
  if (!book.canWrite()) {
    log(cp932::sj("このブックには書き込めません(.xls): "), f[1]);
    return;
  }
  const std::optional<platform::FileStat> stat = s_.files.stat(record->path);
  if (stat && stat->readOnly) {
    log(cp932::sj("読み取り専用のブックには書き込みません: "), f[1]);
    return;
  }
  const std::string value = s_.forceVariables ? s_.forceVariables(f[5]) : f[5];
  workbook::BookError error;
  if (!book.write({row, column}, cp932::toUtf8(value), error)) {
    log(cp932::sj("このセルには書き込めません(") + cp932::fromUtf8(error.reason) + "): ",
        f[3] + "," + f[4]);
    return;
  }
  record->written = true;
}

// The book named by the field, with the sheet selected; null (after a
// run-log line) when that cannot be done. A book that cannot be opened, or
// whose sheet is missing when first opened, leaves no record behind.
TExcel* ExcelSteps::bookFor(std::string_view bookField, const std::string& sheetField) {
  std::string path = platform::nativePath(bookField);
  if (path.empty()) {
    log(cp932::sj("ブック名がありません"), "");
    return nullptr;
  }
  if (path.front() != '/') path = s_.files.absolutePath(path);
  const std::optional<platform::FileStat> stat = s_.files.stat(path);
  if (!stat || stat->directory || stat->other) {
    log(cp932::sj("ブックがありません: "), bookField);
    return nullptr;
  }
  const std::string sheet = cp932::toUtf8(sheetField);
  for (TExcel& record : table_) {
    if (record.path != path) continue;
    if (!record.book->selectSheet(sheet)) {
      log(cp932::sj("シートがありません: "), sheetField);
      return nullptr;
    }
    return &record;
  }

  workbook::BookError error;
  std::unique_ptr<workbook::Book> book;
  platform::FileResult<std::string> bytes = s_.files.readAll(path);
  if (!bytes) {
    error.reason = bytes.error.reason;
  } else if (workbook::looksLegacy(*bytes.value)) {
    book = workbook::openLegacy(path, error);
  } else {
    book = workbook::openPackage(std::move(*bytes.value), error);
  }
  if (!book) {
    log(cp932::sj("ブックを開けません(") + cp932::fromUtf8(error.reason) + "): ", bookField);
    return nullptr;
  }
  if (!book->selectSheet(sheet)) {
    log(cp932::sj("シートがありません: "), sheetField);
    return nullptr;
  }
  table_.push_back(TExcel{path, std::move(book), false, stat->size, stat->modifiedNs});
  return &table_.back();
}

bool ExcelSteps::save(TExcel& record) {
  const std::string shown = cp932::fromUtf8(record.path);
  const std::optional<platform::FileStat> now = s_.files.stat(record.path);
  if (!now || now->size != record.size || now->modifiedNs != record.modifiedNs) {
    log(cp932::sj("開いた後にブックが変更されたため保存しません(その変更を残します): "), shown);
    return false;
  }
  if (now->readOnly) {
    log(cp932::sj("読み取り専用のブックは保存しません: "), shown);
    return false;
  }
  workbook::BookError error;
  const std::optional<std::string> bytes = record.book->saved(error);
  if (!bytes) {
    log(cp932::sj("ブックを保存できません(") + cp932::fromUtf8(error.reason) + "): ", shown);
    return false;
  }
  if (const std::optional<platform::FileError> failed =
          s_.files.writeAtomically(record.path, *bytes)) {
    log(cp932::sj("ブックを保存できません(") + cp932::fromUtf8(failed->reason) + "): ", shown);
    return false;
  }
  return true;
}

void ExcelSteps::release() {
  for (TExcel& record : table_) {
    if (record.written) save(record);
  }
  table_.clear();
}

void registerExcelStep(ExecutorRegistry& registry, ExcelSteps& steps) {
  registry.add(cp932::sj("Excel "), [&steps](StepContext& context) {
    steps.run(context.step.parameter, context.player);
    return StepOutcome::Continue;
  });
  registry.addReleaseAtEndOfPlay([&steps] { steps.release(); });
}

}  // namespace quillon::ops
