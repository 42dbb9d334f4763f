#pragma once
// What a condition code is called: the description the item editor's
// condition box shows and the run log writes, and the caption of its
// parameter box. Both are CP932.
#include <string>
#include <vector>

namespace quillon::model {

// Empty for a character that is no condition code.
const std::string& conditionDescription(char code);
// Empty for the dial-up codes, which take no parameter, and for non-codes.
const std::string& conditionLabel(char code);

// The code whose description is exactly `description`; nullopt-like '\0'
// when none is.
char conditionCodeOf(const std::string& description);

// Every code that has a description, in code order.
const std::vector<char>& allConditionCodes();

}  // namespace quillon::model
