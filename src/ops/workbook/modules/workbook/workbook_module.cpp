// The workbook module's one export: its openers.
#include "ops/workbook/workbook_module.h"

extern "C" __attribute__((visibility("default"))) const quillon::ops::workbook::ModuleFunctions*
QUILLON_WORKBOOK_MODULE_ENTRY() {
  static const quillon::ops::workbook::ModuleFunctions functions{
      quillon::ops::workbook::openPackage, quillon::ops::workbook::openLegacy};
  return &functions;
}
