#include "ops/workbook/workbook.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ops/workbook_fixtures.h"

namespace quillon::ops::workbook {
namespace {

using testing_support::dump;
using testing_support::entries;
using testing_support::fixture;
using testing_support::readBytes;
using testing_support::TemporaryFolder;

std::unique_ptr<Book> openBytes(const std::string& bytes) {
  BookError error;
  std::unique_ptr<Book> book = openPackage(bytes, error);
  EXPECT_TRUE(book) << error.reason;
  return book;
}

struct CellCase {
  const char* cell;
  const char* text;
};

// What each kind of cell reads as; the same for the book openpyxl wrote
// (shared strings, styles) and the one Gnumeric wrote again (inline
// strings, indented XML), except the formula, whose value only Gnumeric
// computed and stored.
const CellCase kCells[] = {
    {"A1", "name"},       {"B1", "12.5"},
    {"C1", "3"},          {"D1", "True"},
    {"E1", "2024/01/05"}, {"F1", "2024/01/05 13:45:10"},
    {"G1", "8:30:00"},    {"A2", "日本語のテキスト"},
    {"B2", "0.1"},        {"C2", "1E+20"},
    {"D2", "-7"},         {"A3", "1"},
    {"B3", "a,b"},        {"A4", "merged"},
    {"B4", ""},           {"A5", "styled"},
    {"B5", "1234.5"},     {"C5", "2.5"},
    {"D5", "7"},          {"F5", "18:00:00"},
    {"E7", "last"},       {"Z99", ""},
};

TEST(Workbook, ReadsEveryKindOfCellAsTheProgramShowsIt) {
  for (const char* file : {"book.xlsx", "calc.xlsx"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<Book> book = openBytes(readBytes(fixture(file)));
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->selectSheet(""));
    for (const CellCase& c : kCells) {
      EXPECT_EQ(book->cellText(*parseCellName(c.cell)), c.text) << c.cell;
    }
    EXPECT_EQ(book->cellText({1, 8}), std::string(file) == "calc.xlsx" ? "37.5" : "");
    EXPECT_EQ(book->lastCell(), (CellRef{7, 8}));

    ASSERT_TRUE(book->selectSheet("日本語"));
    EXPECT_EQ(book->cellText({1, 1}), "東京");
    EXPECT_EQ(book->cellText({2, 1}), "42");
    EXPECT_EQ(book->lastCell(), (CellRef{2, 2}));
    ASSERT_TRUE(book->selectSheet("Empty"));
    EXPECT_EQ(book->lastCell(), (CellRef{1, 1}));
    EXPECT_FALSE(book->selectSheet("Nope"));
    EXPECT_FALSE(book->selectSheet("data"));  // names compare exactly
  }
}

TEST(Workbook, ReadsLegacyBooksAndRefusesToWriteThem) {
  BookError error;
  std::unique_ptr<Book> book = openLegacy(fixture("legacy.xls"), error);
  ASSERT_TRUE(book) << error.reason;
  EXPECT_TRUE(looksLegacy(readBytes(fixture("legacy.xls"))));
  ASSERT_TRUE(book->selectSheet(""));
  EXPECT_EQ(book->cellText({1, 1}), "legacy");
  EXPECT_EQ(book->cellText({1, 2}), "2.5");
  EXPECT_EQ(book->cellText({2, 1}), "日本");
  EXPECT_EQ(book->cellText({2, 3}), "2024/01/05");
  EXPECT_EQ(book->lastCell(), (CellRef{2, 3}));
  ASSERT_TRUE(book->selectSheet("Second"));
  EXPECT_EQ(book->cellText({1, 1}), "second");
  EXPECT_FALSE(book->canWrite());
  EXPECT_FALSE(book->saved(error));
  EXPECT_FALSE(error.reason.empty());
}

TEST(Workbook, RefusesWhatIsNoWorkbook) {
  BookError error;
  EXPECT_FALSE(openPackage("not a zip at all", error));
  EXPECT_NE(error.reason.find("zip"), std::string::npos) << error.reason;
  error = {};
  EXPECT_FALSE(openPackage(testing_support::zipOf({{"readme.txt", "hello"}}), error));
  EXPECT_NE(error.reason.find("workbook"), std::string::npos) << error.reason;
  error = {};
  EXPECT_FALSE(openLegacy("/nonexistent/x.xls", error));
  EXPECT_FALSE(error.reason.empty());
}

// Writes into the empty row 9 and over a text, saves, and lets openpyxl read
// the result: the written values and nothing else changed; every other part
// of the package byte for byte as it was.
TEST(Workbook, SavedBookHoldsTheWritesAndEverythingElseUnchanged) {
  for (const char* file : {"book.xlsx", "calc.xlsx"}) {
    SCOPED_TRACE(file);
    TemporaryFolder folder;
    const std::string original = readBytes(fixture(file));
    std::unique_ptr<Book> book = openBytes(original);
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->selectSheet("Data"));
    BookError error;
    EXPECT_TRUE(book->write({9, 1}, "書き込み", error)) << error.reason;
    EXPECT_TRUE(book->write({9, 2}, "42.5", error)) << error.reason;
    EXPECT_TRUE(book->write({9, 3}, " text, with comma ", error)) << error.reason;
    EXPECT_TRUE(book->write({7, 5}, "123", error)) << error.reason;
    EXPECT_TRUE(book->write({5, 2}, "7", error)) << error.reason;  // keeps its number format
    EXPECT_EQ(book->cellText({9, 1}), "書き込み");
    EXPECT_EQ(book->cellText({9, 2}), "42.5");
    EXPECT_EQ(book->lastCell(), (CellRef{9, 8}));
    const std::optional<std::string> saved = book->saved(error);
    ASSERT_TRUE(saved) << error.reason;
    const std::string path = folder.file("saved.xlsx", *saved);

    std::multiset<std::string> expected = dump(fixture(file));
    std::multiset<std::string> got = dump(path);
    std::string numberStyle;
    for (const std::string cell : {"Data!E7=", "Data!B5="}) {
      for (auto it = expected.begin(); it != expected.end();) {
        if (it->rfind("Data!B5=", 0) == 0) numberStyle = it->substr(it->find(" bold="));
        it = it->rfind(cell, 0) == 0 ? expected.erase(it) : std::next(it);
      }
    }
    const std::string plain = " bold=False fill=00000000 fmt=General";
    expected.insert("Data!A9=str:'書き込み'" + plain);
    expected.insert("Data!B9=float:42.5" + plain);
    expected.insert("Data!C9=str:' text, with comma '" + plain);
    expected.insert("Data!E7=int:123" + plain);
    expected.insert("Data!B5=int:7" + numberStyle);
    EXPECT_EQ(got, expected);

    // Only the sheet written and the workbook part (recalculation) differ.
    const std::map<std::string, std::string> before = entries(original);
    const std::map<std::string, std::string> after = entries(*saved);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, content] : before) {
      ASSERT_TRUE(after.contains(name)) << name;
      if (name == "xl/worksheets/sheet1.xml") continue;
      if (name == "xl/workbook.xml") {
        EXPECT_NE(after.at(name).find("fullCalcOnLoad=\"1\""), std::string::npos);
        continue;
      }
      EXPECT_EQ(after.at(name), content) << name;
    }
    // The other cells of the written sheet keep their XML.
    EXPECT_NE(after.at("xl/worksheets/sheet1.xml").find("B1*C1"), std::string::npos);
  }
}

TEST(Workbook, WritingOverAFormulaDropsTheCalculationChain) {
  // A package as the spreadsheet program writes it, with a calculation chain.
  const std::string types =
      "<?xml version=\"1.0\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"a\"/>"
      "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"b\"/></Types>";
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";
  const std::string workbookRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/s.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://x/calcChain\" Target=\"calcChain.xml\"/>"
      "</Relationships>";
  const std::string workbook =
      "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
      "<calcPr calcId=\"1\"/></workbook>";
  const std::string sheet =
      "<worksheet><dimension ref=\"A1\"/><sheetData><row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v>"
      "</c></row></sheetData></worksheet>";
  const std::string package = testing_support::zipOf({{"[Content_Types].xml", types},
                                                      {"_rels/.rels", rels},
                                                      {"xl/_rels/workbook.xml.rels", workbookRels},
                                                      {"xl/workbook.xml", workbook},
                                                      {"xl/worksheets/s.xml", sheet},
                                                      {"xl/calcChain.xml", "<calcChain/>"}});
  std::unique_ptr<Book> book = openBytes(package);
  ASSERT_TRUE(book);
  ASSERT_TRUE(book->selectSheet(""));
  EXPECT_EQ(book->cellText({1, 1}), "2");
  BookError error;
  EXPECT_TRUE(book->write({1, 1}, "x", error)) << error.reason;
  EXPECT_TRUE(book->write({3, 2}, "5", error)) << error.reason;
  const std::optional<std::string> saved = book->saved(error);
  ASSERT_TRUE(saved) << error.reason;
  const std::map<std::string, std::string> after = entries(*saved);
  EXPECT_FALSE(after.contains("xl/calcChain.xml"));
  EXPECT_EQ(after.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
  EXPECT_EQ(after.at("[Content_Types].xml").find("calcChain"), std::string::npos);
  EXPECT_NE(after.at("xl/workbook.xml").find("<calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/>"),
            std::string::npos)
      << after.at("xl/workbook.xml");
  const std::string& written = after.at("xl/worksheets/s.xml");
  EXPECT_NE(written.find("<dimension ref=\"A1:B3\"/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<row r=\"3\"><c r=\"B3\"><v>5</v></c></row>"), std::string::npos)
      << written;
  EXPECT_EQ(written.find("<f>"), std::string::npos) << written;
}

// shared.xlsx: B1 is the master of a formula filled down to B5, D1:D3 an
// array formula. Whatever of B1:B5 is written, the rest keep their formulas
// as openpyxl reads them; nothing else changes.
TEST(Workbook, WritingOverPartOfASharedFormulaKeepsTheRestsFormulas) {
  const std::vector<std::vector<const char*>> writes = {{"B1"}, {"B3"}, {"B2", "B1"}, {"B5", "B1"}};
  for (const std::vector<const char*>& cells : writes) {
    SCOPED_TRACE(cells.front());
    TemporaryFolder folder;
    std::unique_ptr<Book> book = openBytes(readBytes(fixture("shared.xlsx")));
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->selectSheet(""));
    std::multiset<std::string> expected = dump(fixture("shared.xlsx"));
    BookError error;
    for (const char* cell : cells) {
      ASSERT_TRUE(book->write(*parseCellName(cell), "5", error)) << error.reason;
      const std::string line = std::string("Data!") + cell + "=";
      std::erase_if(expected, [&](const std::string& l) { return l.rfind(line, 0) == 0; });
      expected.insert(line + "int:5 bold=False fill=00000000 fmt=General");
    }
    const std::optional<std::string> saved = book->saved(error);
    ASSERT_TRUE(saved) << error.reason;
    EXPECT_EQ(dump(folder.file("saved.xlsx", *saved)), expected);
  }
}

TEST(Workbook, WritingIntoAnArrayFormulaIsRefused) {
  const std::string original = readBytes(fixture("shared.xlsx"));
  std::unique_ptr<Book> book = openBytes(original);
  ASSERT_TRUE(book);
  ASSERT_TRUE(book->selectSheet(""));
  for (const CellRef cell : {CellRef{1, 4}, CellRef{2, 4}, CellRef{3, 4}}) {
    BookError error;
    EXPECT_FALSE(book->write(cell, "x", error)) << cellName(cell);
    EXPECT_NE(error.reason.find("array"), std::string::npos) << error.reason;
  }
  EXPECT_EQ(book->lastCell(), (CellRef{5, 5})) << "no row or cell made";
  BookError error;
  EXPECT_TRUE(book->write({4, 4}, "below", error)) << error.reason;
}

// Parts the book does not understand (a drawing with its chart, a macro
// project, custom XML) come back byte for byte after a write.
TEST(Workbook, UnknownPartsOfAMacroBookAreKeptByteForByte) {
  TemporaryFolder folder;
  const std::string original = readBytes(fixture("extras.xlsm"));
  std::unique_ptr<Book> book = openBytes(original);
  ASSERT_TRUE(book);
  ASSERT_TRUE(book->selectSheet(""));
  BookError error;
  ASSERT_TRUE(book->write({6, 1}, "added", error)) << error.reason;
  const std::optional<std::string> saved = book->saved(error);
  ASSERT_TRUE(saved) << error.reason;
  const std::map<std::string, std::string> before = entries(original);
  const std::map<std::string, std::string> after = entries(*saved);
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [name, content] : before) {
    ASSERT_TRUE(after.contains(name)) << name;
    if (name == "xl/worksheets/sheet1.xml") continue;
    EXPECT_EQ(after.at(name), content) << name;
  }
  for (const char* kept : {"xl/vbaProject.bin", "xl/drawings/drawing1.xml", "xl/charts/chart1.xml",
                           "customXml/item1.xml"}) {
    EXPECT_TRUE(after.contains(kept)) << kept;
  }
  std::multiset<std::string> expected = dump(fixture("extras.xlsm"));
  expected.insert("Data!A6=str:'added' bold=False fill=00000000 fmt=General");
  EXPECT_EQ(dump(folder.file("saved.xlsm", *saved)), expected);
}

// Packages the fuzz target found faults with: a save that freed the
// caller's buffer, a row number at the end of int followed by a row without
// one.
TEST(Workbook, OddPackagesSaveAndReadBackWhatWasWritten) {
  for (const char* name : {"workbook-shared-buffer.xlsx", "workbook-row-overflow.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string bytes = readBytes(std::string(QUILLON_TEST_DATA) + "/fuzz/" + name);
    std::unique_ptr<Book> book = openBytes(bytes);
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->selectSheet(""));
    const CellRef target{std::min(book->lastCell().row + 1, 65536), 2};
    BookError error;
    EXPECT_TRUE(book->write(target, "written", error)) << error.reason;
    const std::optional<std::string> saved = book->saved(error);
    ASSERT_TRUE(saved) << error.reason;
    std::unique_ptr<Book> again = openBytes(*saved);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->selectSheet(""));
    EXPECT_EQ(again->cellText(target), "written");
  }
}

TEST(WorkbookText, NumbersAndCellNames) {
  const std::pair<double, const char*> numbers[] = {
      {0, "0"},        {-0.0, "0"},        {3, "3"},         {0.1, "0.1"},
      {1e20, "1E+20"}, {1.5e-7, "1.5E-7"}, {-2.25, "-2.25"}, {123456789012.0, "123456789012"},
  };
  for (const auto& [value, text] : numbers) EXPECT_EQ(numberText(value), text) << text;

  const std::pair<const char*, std::optional<double>> texts[] = {
      {"42", 42},
      {" 4.5 ", 4.5},
      {"-3", -3},
      {"+3", 3},
      {"1e3", 1000},
      {".5", 0.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1,000", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const auto& [text, value] : texts) EXPECT_EQ(numberOfText(text), value) << text;

  EXPECT_EQ(parseCellName("B12"), (CellRef{12, 2}));
  EXPECT_EQ(parseCellName("xfd1048576"), (CellRef{1048576, 16384}));
  EXPECT_FALSE(parseCellName("XFE1"));
  EXPECT_FALSE(parseCellName("A0"));
  EXPECT_FALSE(parseCellName("12"));
  EXPECT_EQ(cellName({1, 28}), "AB1");

  const std::pair<const char*, const char*> moved[] = {
      {"A1*$A$1+SUM(A$1:A1)", "B3*$A$1+SUM(B$1:B3)"},
      {"$B2+B$2", "$B4+C$2"},
      {"SUM(B:B)+SUM(2:3)", "SUM(C:C)+SUM(4:5)"},
      {"LOG10(A1)+ATAN2(B1,1)", "LOG10(B3)+ATAN2(C3,1)"},
      {"\"A1\"&'My A1'!A1&Data!B1", "\"A1\"&'My A1'!B3&Data!C3"},
      {"Table1[[#This Row],[A1]]+TRUE+1E+5", "Table1[[#This Row],[A1]]+TRUE+1E+5"},
      {"XFD1+A1048575", "#REF!+#REF!"},
      {"A1:B1048575", "#REF!"},
      {"my_name+a1", "my_name+B3"},
  };
  for (const auto& [formula, text] : moved)
    EXPECT_EQ(shiftedFormula(formula, 2, 1), text) << formula;

  EXPECT_EQ(serialDateTimeText(45296), "2024/01/05");
  EXPECT_EQ(serialDateTimeText(0.5), "12:00:00");
  EXPECT_EQ(serialDateTimeText(1), "1900/01/01");
  EXPECT_EQ(serialDateTimeText(61), "1900/03/01");
}

}  // namespace
}  // namespace quillon::ops::workbook
