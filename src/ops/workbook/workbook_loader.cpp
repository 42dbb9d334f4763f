// The program's openers go through the workbook module.
#include "ops/workbook/workbook_module.h"
#include "platform/modules.h"

namespace quillon::ops::workbook {
namespace {

const ModuleFunctions* module(BookError& error) {
  static std::string why;
  static const ModuleFunctions* const functions = [] {
    const auto entry = platform::moduleFunction<ModuleEntry>(
        kWorkbookModuleFile, QUILLON_STRINGIFY(QUILLON_WORKBOOK_MODULE_ENTRY), why);
    return entry ? entry() : nullptr;
  }();
  if (!functions) error.reason = "the workbook module cannot be loaded: " + why;
  return functions;
}

}  // namespace

bool looksLegacy(std::string_view bytes) {
  static constexpr std::string_view kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  return bytes.substr(0, kCompound.size()) == kCompound;
}

std::unique_ptr<Book> openPackage(std::string bytes, BookError& error) {
  const ModuleFunctions* functions = module(error);
  return functions ? functions->openPackage(std::move(bytes), error) : nullptr;
}

std::unique_ptr<Book> openLegacy(const std::string& path, BookError& error) {
  const ModuleFunctions* functions = module(error);
  return functions ? functions->openLegacy(path, error) : nullptr;
}

}  // namespace quillon::ops::workbook
