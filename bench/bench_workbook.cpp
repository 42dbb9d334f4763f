// Workbook files as the spreadsheet step uses them: every cell of a
// 100,000-cell sheet read and the last used cell found, beside openpyxl
// reading the same file in the same run; and the save of a 5 MB workbook
// after one write (package rebuilt, written atomically).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ops/workbook/workbook.h"
#include "platform/modules.h"
#include "platform/posix/posix_files.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Writes the two workbooks with openpyxl: `cells.xlsx` with 1,000 rows of
// 100 cells (numbers, texts, Japanese texts), and `big.xlsx` of about 5 MB.
bool makeBooks(const std::string& folder) {
  const std::string script = R"(
import openpyxl, sys
def book(path, rows, columns):
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1, rows + 1):
        ws.append([(r * c * 0.5 if c % 3 == 0 else ("text %d-%d" % (r, c) if c % 3 == 1 else "日本語%d" % (r * columns + c))) for c in range(1, columns + 1)])
    wb.save(path)
book(sys.argv[1] + "/cells.xlsx", 1000, 100)
book(sys.argv[1] + "/big.xlsx", 9500, 100)
)";
  const std::string scriptPath = folder + "/make.py";
  FILE* file = std::fopen(scriptPath.c_str(), "w");
  if (!file) return false;
  std::fputs(script.c_str(), file);
  std::fclose(file);
  return std::system(("/usr/bin/python3 " + scriptPath + " " + folder).c_str()) == 0;
}

// openpyxl reading every cell of the same file, median of `runs`, in ms.
double openpyxlMs(const std::string& path, int runs) {
  const std::string script =
      "import openpyxl, sys, time, statistics\n"
      "times = []\n"
      "for _ in range(int(sys.argv[2])):\n"
      "    t = time.perf_counter()\n"
      "    ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "    n = sum(1 for row in ws.iter_rows(values_only=True) for v in row if v is not None)\n"
      "    last = (ws.max_row, ws.max_column)\n"
      "    times.append((time.perf_counter() - t) * 1000)\n"
      "print(statistics.median(times))\n";
  const std::string folder = std::filesystem::path(path).parent_path().string();
  FILE* file = std::fopen((folder + "/read.py").c_str(), "w");
  if (!file) return -1;
  std::fputs(script.c_str(), file);
  std::fclose(file);
  const std::string out =
      run("/usr/bin/python3 " + folder + "/read.py " + path + " " + std::to_string(runs));
  return out.empty() ? -1 : std::stod(out);
}

}  // namespace

int main() {
  quillon::platform::setModuleFolder(QUILLON_BINARY_DIR);
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-wb-XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string folder = pattern;
  if (!makeBooks(folder)) {
    std::fprintf(stderr, "openpyxl could not make the workbooks\n");
    return 1;
  }
  platform::PosixFiles files;
  const std::string cells = folder + "/cells.xlsx";
  const std::string big = folder + "/big.xlsx";

  // Open, read all 100,000 cells, find the last used cell.
  std::vector<double> reads;
  std::size_t characters = 0;
  for (int i = 0; i < 9; ++i) {
    const auto start = Clock::now();
    ops::workbook::BookError error;
    auto book = ops::workbook::openPackage(*files.readAll(cells).value, error);
    if (!book || !book->selectSheet("")) return 1;
    const ops::workbook::CellRef last = book->lastCell();
    for (int r = 1; r <= last.row; ++r) {
      for (int c = 1; c <= last.column; ++c) characters += book->cellText({r, c}).size();
    }
    reads.push_back(msSince(start));
    if (last.row != 1000 || last.column != 100) return 1;
  }
  const double ours = median(reads);
  const double theirs = openpyxlMs(cells, 3);
  std::printf("read 100,000 cells + last cell: %.1f ms median (openpyxl %.1f ms, %.1fx)\n", ours,
              theirs, theirs / ours);

  // One write into the 5 MB book, then the save.
  std::vector<double> saves;
  const auto size = std::filesystem::file_size(big);
  for (int i = 0; i < 5; ++i) {
    ops::workbook::BookError error;
    auto book = ops::workbook::openPackage(*files.readAll(big).value, error);
    if (!book || !book->selectSheet("")) return 1;
    if (!book->write({1, 1}, "written " + std::to_string(i), error)) return 1;
    const auto start = Clock::now();
    const std::optional<std::string> bytes = book->saved(error);
    if (!bytes || files.writeAtomically(big, *bytes)) return 1;
    saves.push_back(msSince(start));
  }
  std::printf("save of a %.1f MB workbook after one write: %.1f ms median\n",
              static_cast<double>(size) / 1e6, median(saves));
  std::filesystem::remove_all(folder);
  return characters > 0 ? 0 : 1;
}
