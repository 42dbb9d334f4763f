#pragma once
// Stands in for the full expansion where a test needs only "!COMMA!" turned
// back into a comma; the guarded expansion leaves every text as it is.
#include <string>
#include <string_view>

#include "model/field_expander.h"

namespace quillon::model::testing {

class CommaExpander : public FieldExpander {
 public:
  std::string fullExpansion(std::string_view text) override {
    std::string s(text);
    for (auto at = s.find("!COMMA!"); at != std::string::npos; at = s.find("!COMMA!", at + 1)) {
      s.replace(at, 7, ",");
    }
    return s;
  }
  std::string guardedExpansion(std::string_view text) override { return std::string(text); }
};

}  // namespace quillon::model::testing
