// Legacy binary workbooks (.xls), read through libfreexl. Writing them is
// not offered: a writer of that format would have to rebuild the whole file.
#include <freexl.h>

#include <algorithm>
#include <cstdio>

#include "ops/workbook/workbook.h"

namespace quillon::ops::workbook {
namespace {

constexpr const char* kReadOnly = "a legacy .xls workbook is read only";

// "HH:MM:SS" -> "h:nn:ss", the system's long time.
std::string longTime(std::string_view hms) {
  if (hms.size() >= 2 && hms[0] == '0') hms.remove_prefix(1);
  return std::string(hms);
}

// libfreexl's "YYYY-MM-DD[ HH:MM:SS]" in the system's forms.
std::string dateText(std::string_view iso) {
  std::string date(iso.substr(0, 10));
  for (char& c : date) {
    if (c == '-') c = '/';
  }
  if (iso.size() <= 11) return date;
  const std::string_view time = iso.substr(11);
  if (time == "00:00:00") return date;
  return date + " " + longTime(time);
}

class LegacyBook : public Book {
 public:
  explicit LegacyBook(const void* handle) : handle_(handle) {}
  ~LegacyBook() override { freexl_close(handle_); }
  LegacyBook(const LegacyBook&) = delete;
  LegacyBook& operator=(const LegacyBook&) = delete;

  bool selectSheet(std::string_view name) override {
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
    for (unsigned short i = 0; i < count; ++i) {
      const char* sheetName = nullptr;
      if (freexl_get_worksheet_name(handle_, i, &sheetName) != FREEXL_OK) continue;
      if (name.empty() || (sheetName && name == sheetName)) {
        if (freexl_select_active_worksheet(handle_, i) != FREEXL_OK) return false;
        selected_ = true;
        return true;
      }
    }
    return false;
  }

  std::string cellText(CellRef cell) override {
    if (!selected_) return {};
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle_, static_cast<unsigned>(cell.row - 1),
                              static_cast<unsigned short>(cell.column - 1), &value) != FREEXL_OK) {
      return {};
    }
    switch (value.type) {
      case FREEXL_CELL_INT:
        return std::to_string(value.value.int_value);
      case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        return value.value.text_value ? value.value.text_value : "";
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
        return value.value.text_value ? dateText(value.value.text_value) : "";
      case FREEXL_CELL_TIME:
        return value.value.text_value ? longTime(value.value.text_value) : "";
      default:
        return {};
    }
  }

  // The dimensions the file records may be wider than its cells; the last
  // used cell is found from the cells themselves.
  CellRef lastCell() override {
    CellRef last{1, 1};
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (!selected_ || freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
      return last;
    }
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK ||
            value.type == FREEXL_CELL_NULL) {
          continue;
        }
        last.row = std::max(last.row, static_cast<int>(r + 1));
        last.column = std::max(last.column, static_cast<int>(c + 1));
      }
    }
    return last;
  }

  bool canWrite() const override { return false; }
  bool write(CellRef, std::string_view, BookError& error) override {
    error.reason = kReadOnly;
    return false;
  }
  std::optional<std::string> saved(BookError& error) override {
    error.reason = kReadOnly;
    return std::nullopt;
  }

 private:
  const void* handle_;
  bool selected_ = false;
};

}  // namespace

std::unique_ptr<Book> openLegacy(const std::string& path, BookError& error) {
  const void* handle = nullptr;
  const int result = freexl_open(path.c_str(), &handle);
  if (result != FREEXL_OK) {
    if (handle) freexl_close(handle);
    error.reason = "not a readable .xls workbook";
    return nullptr;
  }
  return std::make_unique<LegacyBook>(handle);
}

}  // namespace quillon::ops::workbook
