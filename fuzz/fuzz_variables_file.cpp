// A variables file's text, expanded line by line as at start-up.
//
// A value that holds a variable's name more than once grows geometrically
// from line to line until the substituter's size cap stops it. Runs stop once
// the values pass 64 KiB, so each input stays fast and the fuzzer looks
// elsewhere rather than at ever longer copies.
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
    if (valueBytes > 64 * 1024) break;
  }
  return 0;
}
