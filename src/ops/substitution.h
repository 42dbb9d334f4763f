#pragma once
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/placeholders.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"

namespace quillon::ops {

// The three substitutions applied to parameters: the player's pass over a
// line's column, the full expansion and the guarded expansion of one field.
// Texts are CP932. Nothing is reported: an unknown variable stays as
// written, a clipboard that cannot be read leaves "!CLIP!" in place.
class Substituter : public model::FieldExpander {
 public:
  enum class Column { Parameter, Condition };

  Substituter(VariableTable& variables, platform::Clipboard& clipboard, Placeholders& placeholders);

  // The pass the player makes over the parameter column (after its trailing
  // spaces are cut) or the condition parameter column of a line it is about
  // to run. `kindTag` is the line's 6-byte kind tag, `conditionCode` its
  // condition code; together they decide whether the full expansion is left
  // to the field splitter. `forceVariables` always applies it.
  std::string playerPass(std::string_view text, Column column, std::string_view kindTag,
                         char conditionCode, bool forceVariables = false);
  // The same in place; a text without markers is neither copied nor touched.
  void playerPassInPlace(std::string& text, Column column, std::string_view kindTag,
                         char conditionCode, bool forceVariables = false);

  // "!COMMA!", "!CLIP!", then up to two passes over the variables.
  std::string fullExpansion(std::string_view text) override;
  // Expands only a text with at least two "$" and either four "$" or two
  // "!"; then "!COMMA!" and "!CLIP!", or failing those the first variable
  // of the table that occurs.
  std::string guardedExpansion(std::string_view text) override;

  // True if a live variable is named exactly the guarded expansion of `text`.
  bool isDefined(std::string_view text);
  // True if the text starts and ends with "$" ("$" alone qualifies).
  static bool isVariableName(std::string_view text);

 private:
  void expandFully(std::string& text);
  void replaceComma(std::string& text);
  void replaceClip(std::string& text);
  // One walk over the table; true if some variable was replaced.
  bool variablePass(std::string& text);
  void replaceFirstVariable(std::string& text);
  bool fullExpansionApplies(Column column, std::string_view kindTag, char conditionCode) const;

  VariableTable& variables_;
  platform::Clipboard& clipboard_;
  Placeholders& placeholders_;
};

}  // namespace quillon::ops
