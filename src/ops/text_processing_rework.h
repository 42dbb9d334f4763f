#pragma once
// What the text processing step ("Ｔ処理") makes of the selected text.
#include <optional>
#include <string>
#include <string_view>

#include "model/field_splitter.h"

namespace quillon::ops {

// By field 0 of `fields`:
//  "挟む"  field 1 + input + field 2;
//  "引用"  each line of the input prefixed with field 1, joined with CR LF
//          (a line break that ended the input ends the result too); nothing
//          for an empty input;
//  "整形"  the input wrapped at field 1 bytes (not a number: 68; below 2: 2),
//          with field 2 "True" first joined into paragraphs (field 3 "True"
//          keeps blank lines, fields 4 and 5 the characters that keep a break
//          before or after them), each row prefixed with field 6, joined with
//          CR LF.
// Anything else gives nothing. Missing fields count as empty.
std::optional<std::string> reworkText(const model::TArrStr& fields, std::string_view input);

}  // namespace quillon::ops
