// A workbook package: opened, every sheet's cells read up to its last used
// cell, one cell written and the book saved. The saved book opens again and
// reads back the written text.
//
// The input is the sheet, shared strings and styles parts separated by "\n--\n";
// the target packs them with a fixed workbook part (a mutated zip would
// mostly fail its checksums before any XML is read). A seed that is a whole
// package ("PK" first) is opened as it is.
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "ops/workbook/workbook.h"
#include "platform/modules.h"

namespace wb = quillon::ops::workbook;

namespace {

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  zip_source_keep(source);
  for (const auto& [name, content] : files) {
    zip_source_t* data = zip_source_buffer(zip, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), data, 0);
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(zip);
  std::string out;
  zip_source_open(source);
  zip_source_seek(source, 0, SEEK_END);
  out.resize(static_cast<std::size_t>(zip_source_tell(source)));
  zip_source_seek(source, 0, SEEK_SET);
  zip_source_read(source, out.data(), out.size());
  zip_source_close(source);
  zip_source_free(source);
  return out;
}

std::string packageOf(std::string_view input) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; parts.size() < 3;) {
    const std::size_t end = input.find("\n--\n", start);
    parts.emplace_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 4;
  }
  parts.resize(3);
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  return zipOf({
      {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + ns +
                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Type=\"" + ns +
           "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + ns +
           "sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" + ns +
           "styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", parts[0]},
      {"xl/sharedStrings.xml", parts[1]},
      {"xl/styles.xml", parts[2]},
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quillon::platform::setModuleFolder(QUILLON_BINARY_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  wb::BookError error;
  auto book =
      wb::openPackage(input.substr(0, 2) == "PK" ? std::string(input) : packageOf(input), error);
  if (!book) return 0;
  if (!book->selectSheet("")) return 0;
  const wb::CellRef last = book->lastCell();
  FUZZ_CHECK(last.row >= 1 && last.column >= 1);
  for (int r = 1; r <= std::min(last.row, 40); ++r) {
    for (int c = 1; c <= std::min(last.column, 40); ++c) (void)book->cellText({r, c});
  }
  const std::string text = "written, " + std::to_string(size);
  const wb::CellRef target{std::min(last.row + 1, 65536), 2};
  // An array formula may cover the target; then nothing is written.
  if (!book->write(target, text, error)) return 0;
  FUZZ_CHECK(book->cellText(target) == text);
  const std::optional<std::string> saved = book->saved(error);
  if (!saved) return 0;
  auto again = wb::openPackage(*saved, error);
  FUZZ_CHECK(again);
  FUZZ_CHECK(again->selectSheet(""));
  FUZZ_CHECK(again->cellText(target) == text);
  return 0;
}
