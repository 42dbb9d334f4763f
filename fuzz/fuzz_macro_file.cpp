// A macro file's bytes; a file that reads is written back and reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "model/macro_file.h"

using namespace quillon::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LoadResult first = readMacro(bytes, MacroSettings{});
  if (first.failed) return 0;
  const LoadResult second = readMacro(writeMacro(first.document), MacroSettings{});
  FUZZ_CHECK(!second.failed);
  const MacroDocument& a = first.document;
  const MacroDocument& b = second.document;
  FUZZ_CHECK(a.begin == b.begin && a.repeat == b.repeat && a.end == b.end);
  FUZZ_CHECK(a.repeatCount == b.repeatCount);
  FUZZ_CHECK(a.settings == b.settings);
  return 0;
}
