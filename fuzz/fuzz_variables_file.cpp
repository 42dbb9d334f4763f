// A variables file's text, expanded line by line as at start-up.
//
// The full expansion sets no limit on size: a value that holds a variable's
// name more than once grows geometrically from line to line. So inputs stay
// short and the run stops once the values pass 512 bytes, to keep each run
// fast and let the fuzzer look elsewhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"
#include "platform/text_lines.h"
#include "shell/variables_file.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ops::VariableTable variables;
  variables.set("$home$", "/home/tester");
  platform::sim::SimClipboard clipboard;
  clipboard.content = "clip";
  platform::sim::SimSystem system;
  ops::Placeholders placeholders(system);
  ops::Substituter substituter(variables, clipboard, placeholders);

  for (std::string_view line : platform::splitLines(platform::beforeZeroByte(text))) {
    shell::applyVariablesFile(line, variables, clipboard, &substituter);
    std::size_t valueBytes = 0;
    for (const ops::THensu& entry : variables.entries()) valueBytes += entry.value.size();
    if (valueBytes > 512) break;
  }
  return 0;
}
