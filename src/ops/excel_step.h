#pragma once
// The spreadsheet step ("Excel "): cells of workbooks read and written, the
// used range counted, and the workbooks released (saved when written). The
// workbook files are read and written directly; no spreadsheet program runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/value_destination.h"
#include "ops/workbook/workbook.h"
#include "platform/files.h"

namespace quillon::ops {

struct ExcelServices {
  platform::Files& files;
  ValueSinks& sinks;  // where "read" and the counts go
  model::FieldExpander* expander = nullptr;
  // The player's pass with variables forced (the value that "write" writes).
  std::function<std::string(std::string_view)> forceVariables;
  // A run-log line (CP932): why a step did nothing, why a book was not saved.
  std::function<void(const std::string&)> log;
};

// One record of the workbook table, in the order the books were opened.
struct TExcel {
  std::string path;  // full native path, the lookup key
  std::unique_ptr<workbook::Book> book;
  bool written = false;
  // The file as it was when opened: a book changed by someone else since is
  // never overwritten.
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
};

class ExcelSteps {
 public:
  explicit ExcelSteps(ExcelServices services) : s_(std::move(services)) {}
  ~ExcelSteps();
  ExcelSteps(const ExcelSteps&) = delete;
  ExcelSteps& operator=(const ExcelSteps&) = delete;

  // "read|write|rows_count|cols_count,book,sheet,row,column,value or
  // destination", or "release". The running list is held while it works.
  void run(std::string_view parameter, PlayerServices& player);
  // Saves the written books, then forgets every book.
  void release();

  const std::vector<TExcel>& table() const { return table_; }

 private:
  TExcel* bookFor(std::string_view bookField, const std::string& sheet);
  void log(std::string_view what, std::string_view detail);
  bool save(TExcel& record);

  ExcelServices s_;
  std::vector<TExcel> table_;
};

// Gives "Excel " its executor and its release at the end of play; `steps`
// must outlive the registry.
void registerExcelStep(ExecutorRegistry& registry, ExcelSteps& steps);

}  // namespace quillon::ops
