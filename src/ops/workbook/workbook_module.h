#pragma once
// The workbook formats' readers and writers (libzip, pugixml, libfreexl) are
// the workbook module, loaded by the first spreadsheet step.
#include <memory>
#include <string>

#include "ops/workbook/workbook.h"

#define QUILLON_WORKBOOK_MODULE_ENTRY quillon_workbook_module

namespace quillon::ops::workbook {

inline constexpr const char* kWorkbookModuleFile = "libquillon_workbook.so";

struct ModuleFunctions {
  std::unique_ptr<Book> (*openPackage)(std::string bytes, BookError& error);
  std::unique_ptr<Book> (*openLegacy)(const std::string& path, BookError& error);
};

using ModuleEntry = const ModuleFunctions* (*)();

}  // namespace quillon::ops::workbook
