#pragma once
// Spreadsheet workbooks read and written as files, with no spreadsheet
// program: the Office Open XML package (.xlsx, .xlsm) through libzip and
// pugixml, the legacy binary format (.xls) read-only through libfreexl.
// Texts here are UTF-8; rows and columns count from 1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::ops::workbook {

// The largest sheet the format allows.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellRef {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellRef&, const CellRef&) = default;
};

// Why a workbook could not be opened or saved, for the run log.
struct BookError {
  std::string reason;
};

class Book {
 public:
  virtual ~Book() = default;

  // Selects the sheet named `name` (exactly), or the first one when the name
  // is empty; false when there is no such sheet (the selection stays).
  virtual bool selectSheet(std::string_view name) = 0;
  // The selected sheet's cell as the spreadsheet program's Value shows it as
  // text: strings as they are, numbers in their shortest exact decimal form,
  // "True"/"False", dates and times in the system's short date and long time
  // form, formulas by their last computed value; "" for an empty cell.
  virtual std::string cellText(CellRef cell) = 0;
  // The last used cell of the selected sheet: the largest row and the largest
  // column that hold a cell ((1,1) on an empty sheet).
  virtual CellRef lastCell() = 0;

  // False for a format this program only reads.
  virtual bool canWrite() const = 0;
  // Text that reads whole as a number is stored as that number. False, with
  // `error`, for a cell the program would not let be written alone (part of
  // an array formula).
  virtual bool write(CellRef cell, std::string_view text, BookError& error) = 0;
  // The whole file with the writes made, everything else as it was; nullopt
  // with `error` when it cannot be made.
  virtual std::optional<std::string> saved(BookError& error) = 0;
};

// Opens the package held in `bytes` (an .xlsx or .xlsm file's content).
std::unique_ptr<Book> openPackage(std::string bytes, BookError& error);
// Opens a legacy .xls file for reading.
std::unique_ptr<Book> openLegacy(const std::string& path, BookError& error);

// True when `bytes` begin like a legacy compound document.
bool looksLegacy(std::string_view bytes);

// "B12" -> (12, 2); nullopt for anything else.
std::optional<CellRef> parseCellName(std::string_view name);
std::string cellName(CellRef cell);

// A formula's text as it reads in a cell `rows` below and `columns` right
// of its own: relative references move, "$" ones stay, one moved off the
// sheet becomes "#REF!"; strings, quoted sheet names and brackets untouched.
std::string shiftedFormula(std::string_view formula, int rows, int columns);

// A number as the cell shows it: shortest text that reads back as the same
// double, an exponent written "E+20"/"E-7" style.
std::string numberText(double value);
// The whole text as a decimal number (blanks around allowed), or nullopt.
std::optional<double> numberOfText(std::string_view text);
// A serial date-time (days since 1899-12-30) in the system's forms: short
// date, then the long time unless at midnight; a time alone before day 1.
std::string serialDateTimeText(double serial);

}  // namespace quillon::ops::workbook
