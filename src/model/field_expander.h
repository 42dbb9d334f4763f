#pragma once
#include <string>
#include <string_view>

namespace quillon::model {

// The two expansions the field splitter applies to its fields. The variable
// table and its substitutions implement it; the splitter only decides which
// field gets which.
class FieldExpander {
 public:
  virtual ~FieldExpander() = default;
  // "!COMMA!", "!CLIP!" and the variables, always.
  virtual std::string fullExpansion(std::string_view text) = 0;
  // The same, but only for a text that qualifies (enough "$" and "!"), and
  // then only the first variable found.
  virtual std::string guardedExpansion(std::string_view text) = 0;
};

}  // namespace quillon::model
