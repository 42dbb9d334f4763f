// One operation line, read in each list; a readable line written back by the
// writer reads back the same columns.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz_check.h"
#include "model/operation_line.h"

using namespace quillon::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(kindTagOf(line).size() <= columns::kKindTag.width);
  FUZZ_CHECK(cutColumn(line, columns::kComment).size() <= columns::kComment.width);

  for (ListKind list : {ListKind::Begin, ListKind::Repeat, ListKind::End}) {
    const ReadStep read = readStep(line, list);
    FUZZ_CHECK(read.step.has_value() != read.fault.has_value());
    if (!read) continue;
    try {
      const std::string written = buildLine(*read.step, list);
      FUZZ_CHECK(written.size() == kFullLineLength);
      // The writer keeps a repeat key "R" and writes anything else as ",".
      StepColumns expected = *read.step;
      if (list == ListKind::Repeat && expected.repeatKey != 'R') expected.repeatKey = ',';
      const ReadStep again = readStep(written, list);
      FUZZ_CHECK(again && *again.step == expected);
    } catch (const std::invalid_argument&) {
      // A column the writer refuses (out of range, too long, a line break).
    }
    const ReadStep flagged = readStep(setCommentOut(line, true), list);
    FUZZ_CHECK(flagged && flagged.step->commentOut == 1);
  }
  return 0;
}
