// A job file's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "shell/job_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto job = quillon::shell::parseJobFile(text, "/jobs/");
  FUZZ_CHECK(job.macroPath.empty() || job.macroPath.starts_with('/'));
  return 0;
}
