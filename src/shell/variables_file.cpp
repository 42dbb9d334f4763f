#include "shell/variables_file.h"

#include "model/field_splitter.h"
#include "platform/text_lines.h"

namespace quillon::shell {

void applyVariablesFile(std::string_view text, ops::VariableTable& variables,
                        platform::Clipboard& clipboard, model::FieldExpander* expander) {
  for (std::string_view line : platform::splitLines(platform::beforeZeroByte(text))) {
    const model::TDiv fields(line, ',', 0, expander);
    if (fields.Count() != 2) continue;
    const std::string& name = fields.Fields()[0];
    const std::string& value = fields.Fields()[1];
    if (name == "!CLIP!") {
      clipboard.setText(value);
    } else {
      variables.set(name, value);
    }
  }
}

}  // namespace quillon::shell
