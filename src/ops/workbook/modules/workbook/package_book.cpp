// Office Open XML workbooks. Only the parts a write changes are parsed and
// written again (the sheet, and the workbook part for recalculation); every
// other entry of the package is copied as it was.
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <vector>

#include "ops/workbook/workbook.h"

namespace quillon::ops::workbook {
namespace {

// Whitespace text and carriage returns stay as they are, so that what is
// written back differs from what was read only where a cell was written.
constexpr unsigned kParse = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration |
                            pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                            pugi::parse_doctype;
constexpr unsigned kFormat = pugi::format_raw | pugi::format_no_declaration;
// Sheets are large and repetitive: a fast deflate level saves a 5 MB book in
// a fraction of the time of the library's default (the best compression)
// for a file of about the same size.
constexpr zip_uint32_t kSaveLevel = 3;

// The zip archive over a buffer the book owns.
struct Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

std::optional<std::string> readEntry(zip_t* zip, const std::string& name) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
  if (!file) return std::nullopt;
  std::string content(st.size, '\0');
  std::size_t got = 0;
  while (got < content.size()) {
    const zip_int64_t n = zip_fread(file, content.data() + got, content.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  zip_fclose(file);
  if (got != content.size()) return std::nullopt;
  return content;
}

// "xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml";
// a target starting with "/" is from the package root.
std::string resolveTarget(const std::string& fromPart, std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  std::string folder = fromPart.substr(0, fromPart.rfind('/') + 1);
  std::string path = folder + std::string(target);
  // Fold "x/../"
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

std::string relsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The local name of an element ("x:c" -> "c"); packages may use prefixes.
std::string_view localName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  }
  return {};
}

pugi::xml_node nextSibling(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.next_sibling(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  }
  return {};
}

// The prefix of `node`'s name with its colon ("x:" or "").
std::string prefixOf(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? "" : std::string(name.substr(0, colon + 1));
}

// "_x000D_" -> CR, as the format escapes characters XML cannot carry.
std::string decodeEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      unsigned code = 0;
      const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      if (ec == std::errc() && end == text.data() + i + 6) {
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Control characters (and a literal "_x....") escaped for a cell text.
std::string encodeEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool escapeUnderscore =
        c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_';
    if ((c < 0x20 && c != '\t' && c != '\n') || escapeUnderscore) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "_x%04X_", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The text of a string item: its "t" element, or its runs' "t" elements;
// phonetic guides ("rPh") are not part of the value.
std::string stringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view name = localName(c);
    if (name == "t") {
      text += c.text().get();
    } else if (name == "r") {
      if (pugi::xml_node t = child(c, "t")) text += t.text().get();
    }
  }
  return decodeEscapes(text);
}

// Number formats that show dates or times: the built-in ones (with the
// Japanese locale's) and custom codes with date or time letters outside
// quotes, escapes and bracketed colours.
bool builtInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

bool customDateFormat(std::string_view code) {
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    switch (c) {
      case '"':
        quoted = true;
        break;
      case '\\':
      case '_':
      case '*':
        ++i;  // the next character is literal
        break;
      case ';':
        return false;  // only the first section decides
      case '[': {
        const std::size_t close = code.find(']', i);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        // Elapsed hours, minutes, seconds ("[h]", "[mm]"); colours such as
        // "[Magenta]", locales and conditions are no date.
        const bool elapsed = !inside.empty() && std::strchr("hHmMsS", inside.front()) &&
                             inside.find_first_not_of(inside.front()) == std::string_view::npos;
        if (elapsed) return true;
        i = close;
        break;
      }
      default:
        if (std::strchr("dDmMyYhHsS", c) && c != '\0') return true;
    }
  }
  return false;
}

int intAttribute(const pugi::xml_node& node, const char* name, int fallback) {
  const pugi::xml_attribute a = node.attribute(name);
  return a ? a.as_int(fallback) : fallback;
}

class Writer : public pugi::xml_writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

std::string serialise(const pugi::xml_document& doc) {
  std::string out;
  Writer writer(out);
  doc.save(writer, "", kFormat, pugi::encoding_utf8);
  return out;
}

// A formula element in a sheet's XML, found without parsing it.
bool holdsFormula(std::string_view xml) {
  for (std::string_view tag : {"<f>", "<f ", ":f>", ":f "}) {
    if (xml.find(tag) != std::string_view::npos) return true;
  }
  return false;
}

struct CellEntry {
  int column;
  pugi::xml_node node;
};

struct RowEntry {
  int row;
  pugi::xml_node node;
  std::vector<CellEntry> cells;
};

// "B2:D5", or one cell "B2".
struct Range {
  CellRef first, last;
  bool holds(CellRef cell) const {
    return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
           cell.column <= last.column;
  }
};

std::optional<Range> parseRange(std::string_view ref) {
  const std::size_t colon = ref.find(':');
  const std::optional<CellRef> first = parseCellName(ref.substr(0, colon));
  const std::optional<CellRef> last =
      colon == std::string_view::npos ? first : parseCellName(ref.substr(colon + 1));
  if (!first || !last) return std::nullopt;
  return Range{*first, *last};
}

struct Sheet {
  std::string name;
  std::string part;  // path in the package
  bool loaded = false;
  bool dirty = false;
  bool overwroteFormula = false;
  bool hadFormula = false;
  // The ranges of array formulas over more than one cell, once looked for.
  std::optional<std::vector<Range>> arrays;
  pugi::xml_document doc;
  pugi::xml_node sheetData;
  std::vector<RowEntry> rows;  // ordered by row
};

class PackageBook : public Book {
 public:
  PackageBook(std::string bytes, BookError& error);
  bool ok() const { return ok_; }

  bool selectSheet(std::string_view name) override;
  std::string cellText(CellRef cell) override;
  CellRef lastCell() override;
  bool canWrite() const override { return true; }
  bool write(CellRef cell, std::string_view text, BookError& error) override;
  std::optional<std::string> saved(BookError& error) override;

 private:
  bool readStructure(BookError& error);
  void readSharedStrings();
  void readStyles();
  bool loadSheet(Sheet& sheet);
  bool isDateStyle(int style) const {
    return style >= 0 && static_cast<std::size_t>(style) < dateStyles_.size() &&
           dateStyles_[static_cast<std::size_t>(style)];
  }
  std::string valueOf(const pugi::xml_node& c);
  RowEntry& rowFor(Sheet& sheet, int row);
  pugi::xml_node cellFor(Sheet& sheet, RowEntry& row, int column);
  const CellEntry* findCell(const Sheet& sheet, CellRef cell) const;
  bool inArrayFormula(Sheet& sheet, CellRef cell);
  void expandSharedFormula(Sheet& sheet, CellRef master, const pugi::xml_node& formula);
  bool anyFormula();
  std::optional<std::string> workbookWithFullCalc();
  std::optional<std::string> withoutCalcChain(const std::string& part, const char* element,
                                              const char* attribute, const std::string& value);
  void updateDimension(Sheet& sheet);

  bool ok_ = false;
  std::string bytes_;
  Archive archive_;
  std::string workbookPart_;
  std::string sharedStringsPart_;
  std::string stylesPart_;
  std::string calcChainPart_;
  bool date1904_ = false;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  Sheet* current_ = nullptr;
  bool sharedStringsRead_ = false;
  std::vector<std::string> sharedStrings_;
  std::vector<bool> dateStyles_;
};

PackageBook::PackageBook(std::string bytes, BookError& error) : bytes_(std::move(bytes)) {
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &zerror);
  if (source) {
    archive_.zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
    if (!archive_.zip) zip_source_free(source);
  }
  zip_error_fini(&zerror);
  if (!archive_.zip) {
    error.reason = "not a zip archive";
    return;
  }
  ok_ = readStructure(error);
}

bool PackageBook::readStructure(BookError& error) {
  // The package relationships name the workbook part.
  pugi::xml_document rels;
  const std::optional<std::string> root = readEntry(archive_.zip, "_rels/.rels");
  if (root && rels.load_buffer(root->data(), root->size(), kParse)) {
    for (pugi::xml_node r : child(rels, "Relationships").children()) {
      if (endsWith(r.attribute("Type").value(), "/officeDocument")) {
        workbookPart_ = resolveTarget("", r.attribute("Target").value());
      }
    }
  }
  if (workbookPart_.empty()) {
    error.reason = "no workbook in the package";
    return false;
  }
  const std::optional<std::string> workbookXml = readEntry(archive_.zip, workbookPart_);
  pugi::xml_document workbook;
  if (!workbookXml || !workbook.load_buffer(workbookXml->data(), workbookXml->size(), kParse)) {
    error.reason = "no workbook in the package";
    return false;
  }
  std::map<std::string, std::string, std::less<>> targets;
  pugi::xml_document workbookRels;
  const std::optional<std::string> relsXml = readEntry(archive_.zip, relsOf(workbookPart_));
  if (relsXml && workbookRels.load_buffer(relsXml->data(), relsXml->size(), kParse)) {
    for (pugi::xml_node r : child(workbookRels, "Relationships").children()) {
      const std::string target = resolveTarget(workbookPart_, r.attribute("Target").value());
      const std::string_view type = r.attribute("Type").value();
      if (endsWith(type, "/sharedStrings")) sharedStringsPart_ = target;
      if (endsWith(type, "/styles")) stylesPart_ = target;
      if (endsWith(type, "/calcChain")) calcChainPart_ = target;
      if (endsWith(type, "/worksheet")) targets[r.attribute("Id").value()] = target;
    }
  }
  const pugi::xml_node top = child(workbook, "workbook");
  if (const pugi::xml_node pr = child(top, "workbookPr")) {
    const std::string_view d = pr.attribute("date1904").value();
    date1904_ = d == "1" || d == "true";
  }
  for (pugi::xml_node s = child(child(top, "sheets"), "sheet"); s; s = nextSibling(s, "sheet")) {
    // Chart sheets and dialog sheets have no cells; they are not worksheets.
    std::string id;
    for (pugi::xml_attribute a : s.attributes()) {
      const std::string_view name = a.name();
      if (name == "r:id" || endsWith(name, ":id")) id = a.value();
    }
    const auto found = targets.find(id);
    if (found == targets.end()) continue;
    auto sheet = std::make_unique<Sheet>();
    sheet->name = s.attribute("name").value();
    sheet->part = found->second;
    sheets_.push_back(std::move(sheet));
  }
  if (sheets_.empty()) {
    error.reason = "the workbook has no worksheet";
    return false;
  }
  readStyles();
  return true;
}

void PackageBook::readSharedStrings() {
  sharedStringsRead_ = true;
  if (sharedStringsPart_.empty()) return;
  const std::optional<std::string> xml = readEntry(archive_.zip, sharedStringsPart_);
  pugi::xml_document doc;
  if (!xml || !doc.load_buffer(xml->data(), xml->size(), kParse)) return;
  for (pugi::xml_node si = child(child(doc, "sst"), "si"); si; si = nextSibling(si, "si")) {
    sharedStrings_.push_back(stringItemText(si));
  }
}

void PackageBook::readStyles() {
  if (stylesPart_.empty()) return;
  const std::optional<std::string> xml = readEntry(archive_.zip, stylesPart_);
  pugi::xml_document doc;
  if (!xml || !doc.load_buffer(xml->data(), xml->size(), kParse)) return;
  const pugi::xml_node top = child(doc, "styleSheet");
  std::map<int, bool> custom;
  for (pugi::xml_node f = child(child(top, "numFmts"), "numFmt"); f; f = nextSibling(f, "numFmt")) {
    custom[intAttribute(f, "numFmtId", -1)] = customDateFormat(f.attribute("formatCode").value());
  }
  for (pugi::xml_node xf = child(child(top, "cellXfs"), "xf"); xf; xf = nextSibling(xf, "xf")) {
    const int id = intAttribute(xf, "numFmtId", 0);
    const auto c = custom.find(id);
    dateStyles_.push_back(c != custom.end() ? c->second : builtInDateFormat(id));
  }
}

bool PackageBook::loadSheet(Sheet& sheet) {
  if (sheet.loaded) return true;
  const std::optional<std::string> xml = readEntry(archive_.zip, sheet.part);
  if (!xml || !sheet.doc.load_buffer(xml->data(), xml->size(), kParse)) return false;
  sheet.hadFormula = holdsFormula(*xml);
  sheet.sheetData = child(child(sheet.doc, "worksheet"), "sheetData");
  if (!sheet.sheetData) return false;
  // Rows and cells outside the sheet's limits are no part of it (the XML
  // keeps them as they are).
  int lastRow = 0;
  for (pugi::xml_node r = child(sheet.sheetData, "row"); r; r = nextSibling(r, "row")) {
    const pugi::xml_attribute ref = r.attribute("r");
    const long long number = ref ? ref.as_llong(0) : lastRow + 1LL;
    if (number < 1 || number > kMaxRows) continue;
    lastRow = static_cast<int>(number);
    RowEntry entry{lastRow, r, {}};
    int lastColumn = 0;
    for (pugi::xml_node c = child(r, "c"); c; c = nextSibling(c, "c")) {
      int column = lastColumn + 1;
      if (const pugi::xml_attribute cellRef = c.attribute("r")) {
        if (const std::optional<CellRef> at = parseCellName(cellRef.value())) column = at->column;
      }
      if (column > kMaxColumns) continue;
      lastColumn = column;
      entry.cells.push_back({column, c});
    }
    std::stable_sort(entry.cells.begin(), entry.cells.end(),
                     [](const CellEntry& a, const CellEntry& b) { return a.column < b.column; });
    sheet.rows.push_back(std::move(entry));
  }
  std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                   [](const RowEntry& a, const RowEntry& b) { return a.row < b.row; });
  sheet.loaded = true;
  return true;
}

bool PackageBook::selectSheet(std::string_view name) {
  for (const auto& sheet : sheets_) {
    if (name.empty() || sheet->name == name) {
      if (!loadSheet(*sheet)) return false;
      current_ = sheet.get();
      return true;
    }
  }
  return false;
}

const CellEntry* PackageBook::findCell(const Sheet& sheet, CellRef cell) const {
  const auto row = std::lower_bound(sheet.rows.begin(), sheet.rows.end(), cell.row,
                                    [](const RowEntry& r, int n) { return r.row < n; });
  if (row == sheet.rows.end() || row->row != cell.row) return nullptr;
  const auto c = std::lower_bound(row->cells.begin(), row->cells.end(), cell.column,
                                  [](const CellEntry& e, int n) { return e.column < n; });
  if (c == row->cells.end() || c->column != cell.column) return nullptr;
  return &*c;
}

std::string PackageBook::valueOf(const pugi::xml_node& c) {
  const std::string_view type = c.attribute("t").value();
  if (type == "inlineStr") {
    const pugi::xml_node is = child(c, "is");
    return is ? stringItemText(is) : std::string();
  }
  const pugi::xml_node v = child(c, "v");
  if (!v) return {};
  const char* text = v.text().get();
  if (type == "s") {
    if (!sharedStringsRead_) readSharedStrings();
    const int index = v.text().as_int(-1);
    if (index < 0 || static_cast<std::size_t>(index) >= sharedStrings_.size()) return {};
    return sharedStrings_[static_cast<std::size_t>(index)];
  }
  if (type == "str" || type == "e") return decodeEscapes(text);
  if (type == "b") return std::string_view(text) == "1" ? "True" : "False";
  const std::optional<double> number = numberOfText(text);
  if (!number) return text;
  if (type == "n" || type.empty()) {
    if (isDateStyle(intAttribute(c, "s", 0))) {
      return serialDateTimeText(date1904_ ? *number + 1462 : *number);
    }
  }
  return numberText(*number);
}

std::string PackageBook::cellText(CellRef cell) {
  if (!current_) return {};
  const CellEntry* found = findCell(*current_, cell);
  return found ? valueOf(found->node) : std::string();
}

CellRef PackageBook::lastCell() {
  CellRef last{1, 1};
  if (!current_) return last;
  for (const RowEntry& row : current_->rows) {
    if (row.cells.empty()) continue;
    last.row = std::max(last.row, row.row);
    last.column = std::max(last.column, row.cells.back().column);
  }
  return last;
}

RowEntry& PackageBook::rowFor(Sheet& sheet, int row) {
  auto at = std::lower_bound(sheet.rows.begin(), sheet.rows.end(), row,
                             [](const RowEntry& r, int n) { return r.row < n; });
  if (at != sheet.rows.end() && at->row == row) return *at;
  const std::string name = prefixOf(sheet.sheetData) + "row";
  pugi::xml_node node = at == sheet.rows.end()
                            ? sheet.sheetData.append_child(name.c_str())
                            : sheet.sheetData.insert_child_before(name.c_str(), at->node);
  node.append_attribute("r").set_value(row);
  return *sheet.rows.insert(at, RowEntry{row, node, {}});
}

pugi::xml_node PackageBook::cellFor(Sheet& sheet, RowEntry& row, int column) {
  auto at = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                             [](const CellEntry& e, int n) { return e.column < n; });
  if (at != row.cells.end() && at->column == column) return at->node;
  const std::string name = prefixOf(sheet.sheetData) + "c";
  pugi::xml_node node = at == row.cells.end()
                            ? row.node.append_child(name.c_str())
                            : row.node.insert_child_before(name.c_str(), at->node);
  node.append_attribute("r").set_value(cellName({row.row, column}).c_str());
  // A new cell takes the row's own style, as the program does.
  const pugi::xml_node rowNode = row.node;
  if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s")) {
    node.append_attribute("s").set_value(rowNode.attribute("s").value());
  }
  // The spans hint must still cover the row's cells.
  if (pugi::xml_attribute spans = row.node.attribute("spans")) {
    const std::string_view text = spans.value();
    const std::size_t colon = text.find(':');
    int first = 0;
    int last = 0;
    const bool read =
        colon != std::string_view::npos &&
        std::from_chars(text.data(), text.data() + colon, first).ec == std::errc() &&
        std::from_chars(text.data() + colon + 1, text.data() + text.size(), last).ec == std::errc();
    if (read) {
      spans.set_value(
          (std::to_string(std::min(first, column)) + ":" + std::to_string(std::max(last, column)))
              .c_str());
    }
  }
  row.cells.insert(at, CellEntry{column, node});
  return node;
}

bool PackageBook::inArrayFormula(Sheet& sheet, CellRef cell) {
  if (!sheet.hadFormula) return false;
  if (!sheet.arrays) {
    sheet.arrays.emplace();
    for (const RowEntry& row : sheet.rows) {
      for (const CellEntry& c : row.cells) {
        const pugi::xml_node f = child(c.node, "f");
        if (!f || std::string_view(f.attribute("t").value()) != "array") continue;
        const std::optional<Range> range = parseRange(f.attribute("ref").value());
        if (range && !(range->first == range->last)) sheet.arrays->push_back(*range);
      }
    }
  }
  return std::any_of(sheet.arrays->begin(), sheet.arrays->end(),
                     [&](const Range& range) { return range.holds(cell); });
}

// The master cell of a shared formula is written over: the cells that share
// it get the formula as it reads in their place, since without the master
// they would have none (and the program would call the file damaged).
void PackageBook::expandSharedFormula(Sheet& sheet, CellRef master, const pugi::xml_node& formula) {
  const std::optional<Range> range = parseRange(formula.attribute("ref").value());
  if (!range) return;
  const std::string_view index = formula.attribute("si").value();
  const std::string_view text = formula.text().get();
  auto row = std::lower_bound(sheet.rows.begin(), sheet.rows.end(), range->first.row,
                              [](const RowEntry& r, int n) { return r.row < n; });
  for (; row != sheet.rows.end() && row->row <= range->last.row; ++row) {
    auto c = std::lower_bound(row->cells.begin(), row->cells.end(), range->first.column,
                              [](const CellEntry& e, int n) { return e.column < n; });
    for (; c != row->cells.end() && c->column <= range->last.column; ++c) {
      if (row->row == master.row && c->column == master.column) continue;
      pugi::xml_node f = child(c->node, "f");
      if (!f || std::string_view(f.attribute("t").value()) != "shared" ||
          std::string_view(f.attribute("si").value()) != index) {
        continue;
      }
      f.remove_attribute("t");
      f.remove_attribute("si");
      f.remove_attribute("ref");
      while (f.first_child()) f.remove_child(f.first_child());
      f.text().set(shiftedFormula(text, row->row - master.row, c->column - master.column).c_str());
    }
  }
}

bool PackageBook::write(CellRef cell, std::string_view text, BookError& error) {
  if (!current_) {
    error.reason = "no sheet";
    return false;
  }
  Sheet& sheet = *current_;
  if (inArrayFormula(sheet, cell)) {
    error.reason = "the cell is part of an array formula";
    return false;
  }
  RowEntry& row = rowFor(sheet, cell.row);
  pugi::xml_node c = cellFor(sheet, row, cell.column);
  const std::string prefix = prefixOf(c);
  if (const pugi::xml_node f = child(c, "f")) {
    sheet.overwroteFormula = true;
    if (std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref")) {
      expandSharedFormula(sheet, cell, f);
    }
  }
  // The style stays; value, type and formula are replaced.
  c.remove_attribute("t");
  c.remove_attribute("cm");
  c.remove_attribute("vm");
  while (c.first_child()) c.remove_child(c.first_child());
  if (const std::optional<double> number = numberOfText(text)) {
    c.append_child((prefix + "v").c_str()).text().set(numberText(*number).c_str());
  } else if (!text.empty()) {
    c.append_attribute("t").set_value("inlineStr");
    pugi::xml_node t = c.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
    if (text.front() == ' ' || text.back() == ' ' || text.find('\n') != std::string_view::npos) {
      t.append_attribute("xml:space").set_value("preserve");
    }
    t.text().set(encodeEscapes(text).c_str());
  }
  sheet.dirty = true;
  return true;
}

void PackageBook::updateDimension(Sheet& sheet) {
  pugi::xml_node dimension = child(child(sheet.doc, "worksheet"), "dimension");
  if (!dimension) return;
  CellRef first{1048576, 16384};
  CellRef last{1, 1};
  bool any = false;
  for (const RowEntry& row : sheet.rows) {
    if (row.cells.empty()) continue;
    any = true;
    first.row = std::min(first.row, row.row);
    last.row = std::max(last.row, row.row);
    first.column = std::min(first.column, row.cells.front().column);
    last.column = std::max(last.column, row.cells.back().column);
  }
  if (!any) return;
  const std::string ref = first == last ? cellName(first) : cellName(first) + ":" + cellName(last);
  dimension.attribute("ref") ? dimension.attribute("ref").set_value(ref.c_str())
                             : dimension.append_attribute("ref").set_value(ref.c_str());
}

bool PackageBook::anyFormula() {
  for (const auto& sheet : sheets_) {
    if (sheet->overwroteFormula || sheet->hadFormula) return true;
    if (sheet->loaded) continue;
    const std::optional<std::string> xml = readEntry(archive_.zip, sheet->part);
    if (xml && holdsFormula(*xml)) return true;
  }
  return false;
}

// The workbook part asking the program to recalculate on load, so that
// formulas that depend on written cells show fresh values.
std::optional<std::string> PackageBook::workbookWithFullCalc() {
  const std::optional<std::string> xml = readEntry(archive_.zip, workbookPart_);
  pugi::xml_document doc;
  if (!xml || !doc.load_buffer(xml->data(), xml->size(), kParse)) return std::nullopt;
  pugi::xml_node top = child(doc, "workbook");
  pugi::xml_node calc = child(top, "calcPr");
  if (!calc) {
    // calcPr follows these in the schema's order.
    pugi::xml_node after;
    for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"}) {
      if (pugi::xml_node n = child(top, name)) after = n;
    }
    const std::string name = prefixOf(top) + "calcPr";
    calc = after ? top.insert_child_after(name.c_str(), after) : top.append_child(name.c_str());
  }
  if (std::string_view(calc.attribute("fullCalcOnLoad").value()) == "1") return std::nullopt;
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
  calc.attribute("fullCalcOnLoad").set_value("1");
  return serialise(doc);
}

// `part` without its `element` entries whose `attribute` is `value`: the
// relationship and the content type of the calculation chain.
std::optional<std::string> PackageBook::withoutCalcChain(const std::string& part,
                                                         const char* element, const char* attribute,
                                                         const std::string& value) {
  const std::optional<std::string> xml = readEntry(archive_.zip, part);
  pugi::xml_document doc;
  if (!xml || !doc.load_buffer(xml->data(), xml->size(), kParse)) return std::nullopt;
  pugi::xml_node top = doc.document_element();
  bool removed = false;
  for (pugi::xml_node n = child(top, element); n;) {
    const pugi::xml_node next = nextSibling(n, element);
    if (value == n.attribute(attribute).value()) {
      top.remove_child(n);
      removed = true;
    }
    n = next;
  }
  if (!removed) return std::nullopt;
  return serialise(doc);
}

std::optional<std::string> PackageBook::saved(BookError& error) {
  std::vector<std::pair<std::string, std::string>> replaced;
  bool wrote = false;
  for (const auto& sheet : sheets_) {
    if (!sheet->dirty) continue;
    wrote = true;
    updateDimension(*sheet);
    replaced.emplace_back(sheet->part, serialise(sheet->doc));
  }
  if (!wrote) return bytes_;
  if (anyFormula()) {
    if (std::optional<std::string> workbook = workbookWithFullCalc()) {
      replaced.emplace_back(workbookPart_, std::move(*workbook));
    }
  }
  // A formula written over leaves the calculation chain naming a cell that
  // has none, which the program reports as a damaged file; without the chain
  // it builds a new one.
  std::string dropped;
  const bool formulaGone = std::any_of(sheets_.begin(), sheets_.end(),
                                       [](const auto& sheet) { return sheet->overwroteFormula; });
  if (formulaGone && !calcChainPart_.empty()) {
    dropped = calcChainPart_;
    const std::string rels = relsOf(workbookPart_);
    const std::optional<std::string> relsXml = readEntry(archive_.zip, rels);
    pugi::xml_document relsDoc;
    if (relsXml && relsDoc.load_buffer(relsXml->data(), relsXml->size(), kParse)) {
      pugi::xml_node top = relsDoc.document_element();
      for (pugi::xml_node r = child(top, "Relationship"); r;) {
        const pugi::xml_node next = nextSibling(r, "Relationship");
        if (endsWith(r.attribute("Type").value(), "/calcChain")) top.remove_child(r);
        r = next;
      }
      replaced.emplace_back(rels, serialise(relsDoc));
    }
    if (std::optional<std::string> types =
            withoutCalcChain("[Content_Types].xml", "Override", "PartName", "/" + calcChainPart_)) {
      replaced.emplace_back("[Content_Types].xml", std::move(*types));
    }
  }

  // The new package is built in memory over a copy of the old one; libzip
  // copies the entries that are not replaced without recompressing them.
  zip_error_t zerror;
  zip_error_init(&zerror);
  // The buffer is libzip's to free: when it writes, libzip 1.7 shares the
  // unchanged start of the old buffer with the new one and frees both alike.
  void* copy = std::malloc(std::max<std::size_t>(bytes_.size(), 1));
  if (copy) std::memcpy(copy, bytes_.data(), bytes_.size());
  zip_source_t* source = copy ? zip_source_buffer_create(copy, bytes_.size(), 1, &zerror) : nullptr;
  if (!source) {
    std::free(copy);
    zip_error_fini(&zerror);
    error.reason = "out of memory";
    return std::nullopt;
  }
  zip_t* zip = zip_open_from_source(source, 0, &zerror);
  zip_error_fini(&zerror);
  if (!zip) {
    zip_source_free(source);
    error.reason = "cannot reopen the package";
    return std::nullopt;
  }
  zip_source_keep(source);
  auto fail = [&](const char* why) -> std::optional<std::string> {
    if (zip) zip_discard(zip);
    zip_source_free(source);
    error.reason = why;
    return std::nullopt;
  };
  for (const auto& [name, content] : replaced) {
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
    zip_source_t* data = zip_source_buffer(zip, content.data(), content.size(), 0);
    if (index < 0 || !data) {
      if (data) zip_source_free(data);
      return fail("cannot replace a part of the package");
    }
    if (zip_file_replace(zip, static_cast<zip_uint64_t>(index), data, 0) != 0) {
      zip_source_free(data);
      return fail("cannot replace a part of the package");
    }
    // Asked for as "the default method": libzip (1.7) drops the level given
    // with the method the entry already had.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFAULT, kSaveLevel);
  }
  if (!dropped.empty()) {
    const zip_int64_t index = zip_name_locate(zip, dropped.c_str(), 0);
    if (index >= 0 && zip_delete(zip, static_cast<zip_uint64_t>(index)) != 0) {
      return fail("cannot drop the calculation chain");
    }
  }
  if (zip_close(zip) != 0) {
    return fail("cannot write the package");
  }
  zip = nullptr;
  std::string out;
  if (zip_source_open(source) != 0) return fail("cannot read the new package");
  zip_source_seek(source, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(source);
  zip_source_seek(source, 0, SEEK_SET);
  zip_int64_t n = -1;
  if (size >= 0) {
    out.resize(static_cast<std::size_t>(size));
    n = zip_source_read(source, out.data(), out.size());
  }
  zip_source_close(source);
  zip_source_free(source);
  if (size < 0 || n != size) {
    error.reason = "cannot read the new package";
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::unique_ptr<Book> openPackage(std::string bytes, BookError& error) {
  auto book = std::make_unique<PackageBook>(std::move(bytes), error);
  if (!book->ok()) return nullptr;
  return book;
}

}  // namespace quillon::ops::workbook
