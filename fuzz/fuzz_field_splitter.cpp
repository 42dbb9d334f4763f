// The field splitter with the substitutions as its expander. The first byte
// picks the separator and the mode; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/field_splitter.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/variable_table.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr char kSeparators[] = {',', ';', '\\', '|'};
  const char separator = kSeparators[data[0] & 3];
  const int mode = static_cast<int>((data[0] >> 2) % 6) - 2;  // kRaw, kExpandAll, 0..3
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  ops::VariableTable variables;
  variables.set("$a$", "x,y;z");
  variables.set("$b$", "$a$$a$");
  variables.set("!V!", "!COMMA!!CLIP!");
  variables.set("$\x83\x5C$", "\x83\x5C\\");  // a name whose trail byte is a backslash
  variables.set("$gone$", "!NULL!");
  platform::sim::SimClipboard clipboard;
  clipboard.content = "c,l;i|p";
  platform::sim::SimSystem system;
  ops::Placeholders placeholders(system);
  ops::Substituter substituter(variables, clipboard, placeholders);

  const model::TDiv raw(text, separator, model::TDiv::kRaw, &substituter);
  FUZZ_CHECK(raw.Count() >= 1);
  std::string joined;
  for (int i = 0; i < raw.Count(); ++i) {
    if (i > 0) joined += separator;
    joined += raw.Fields()[i];
  }
  FUZZ_CHECK(joined == text.substr(0, text.find('\0')));

  // A value holding the separator never makes more fields.
  const model::TDiv expanded(text, separator, mode, &substituter);
  FUZZ_CHECK(expanded.Count() == raw.Count());
  return 0;
}
