#include "ops/substitution.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/kind_table.h"
#include "ops/cp932_match.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

constexpr std::string_view kComma = "!COMMA!";
constexpr std::string_view kClip = "!CLIP!";
constexpr std::string_view kLineBreak = "!CR!";
// Values that name variables again (or themselves) can double at each
// definition; past this size their names stay as written instead of the
// program running out of memory.
constexpr std::size_t kMaxExpandedBytes = std::size_t{16} << 20;

// The "!" markers that make the player's pass do anything; "$" and "%" are
// the others. All are ASCII starting with bytes that no double-byte
// character contains, so plain byte searches find them only at character
// boundaries.
constexpr std::array<std::string_view, 14> kBangMarkers = {
    "!CLIP!",    "!DESKTOP!", "!SELF!",          "!CR!",        "!TEMP!",        "!COMMA!",
    "!MY_NAME!", "!MY_PATH!", "!COMPUTER_NAME!", "!USER_NAME!", "!DOMAIN_NAME!", "!MY_DOCUMENTS!",
    "!APPDATA!", "!PUBDOC!",
};

// Replaced by the player's pass only when they occur exactly as written.
constexpr std::array<Placeholder, 10> kExactPlaceholders = {
    Placeholder::Desktop,      Placeholder::PubDoc,   Placeholder::AppData,
    Placeholder::Temp,         Placeholder::MyName,   Placeholder::MyPath,
    Placeholder::ComputerName, Placeholder::UserName, Placeholder::DomainName,
    Placeholder::MyDocuments,
};

// Condition codes whose evaluators split their parameter first and expand
// each field through the splitter.
constexpr std::string_view kSplittingConditions = "0123BCEFGHMNQRSTUWX!#";

bool hasPlayerMarker(std::string_view text) {
  if (text.find_first_of("$%") != std::string_view::npos) return true;
  for (std::size_t bang = text.find('!'); bang != std::string_view::npos;
       bang = text.find('!', bang + 1)) {
    const std::string_view rest = text.substr(bang);
    for (std::string_view marker : kBangMarkers) {
      if (rest.starts_with(marker)) return true;
    }
  }
  return false;
}

}  // namespace

Substituter::Substituter(VariableTable& variables, platform::Clipboard& clipboard,
                         Placeholders& placeholders)
    : variables_(variables), clipboard_(clipboard), placeholders_(placeholders) {}

std::string Substituter::playerPass(std::string_view text, Column column, std::string_view kindTag,
                                    char conditionCode, bool forceVariables) {
  std::string result(text);
  playerPassInPlace(result, column, kindTag, conditionCode, forceVariables);
  return result;
}

void Substituter::playerPassInPlace(std::string& text, Column column, std::string_view kindTag,
                                    char conditionCode, bool forceVariables) {
  if (!hasPlayerMarker(text)) return;

  for (Placeholder placeholder : kExactPlaceholders) {
    const std::string_view token = Placeholders::token(placeholder);
    if (text.find(token) == std::string::npos) continue;
    cp932_match::replaceAllIgnoreCase(text, token, placeholders_.value(placeholder));
  }
  const std::string_view self = Placeholders::token(Placeholder::Self);
  if (cp932_match::findIgnoreCase(text, self) != std::string::npos) {
    cp932_match::replaceAllIgnoreCase(text, self, placeholders_.value(Placeholder::Self));
  }
  cp932_match::replaceAllIgnoreCase(text, kLineBreak, "\r\n");

  if (forceVariables || fullExpansionApplies(column, kindTag, conditionCode)) {
    expandFully(text);
  }
}

bool Substituter::fullExpansionApplies(Column column, std::string_view kindTag,
                                       char conditionCode) const {
  if (column == Column::Condition) {
    return kSplittingConditions.find(conditionCode) == std::string_view::npos;
  }
  return !model::expandsPerField(kindTag);
}

std::string Substituter::fullExpansion(std::string_view text) {
  std::string result(text);
  expandFully(result);
  return result;
}

void Substituter::expandFully(std::string& text) {
  replaceComma(text);
  replaceClip(text);
  if (variablePass(text)) variablePass(text);
}

std::string Substituter::guardedExpansion(std::string_view text) {
  const auto dollars = std::count(text.begin(), text.end(), '$');
  const auto bangs = std::count(text.begin(), text.end(), '!');
  std::string result(text);
  if (dollars < 2 || (dollars < 4 && bangs < 2)) return result;
  replaceComma(result);
  replaceClip(result);
  if (result == text) replaceFirstVariable(result);
  return result;
}

bool Substituter::isDefined(std::string_view text) {
  return variables_.find(guardedExpansion(text)) != nullptr;
}

bool Substituter::isVariableName(std::string_view text) {
  return !text.empty() && text.front() == '$' && text.back() == '$';
}

void Substituter::replaceComma(std::string& text) {
  if (text.find(kComma) == std::string::npos) return;
  cp932_match::replaceAllIgnoreCase(text, kComma, ",");
}

void Substituter::replaceClip(std::string& text) {
  if (text.find(kClip) == std::string::npos) return;
  // An unreadable clipboard leaves "!CLIP!" as written.
  if (auto clip = clipboard_.text()) cp932_match::replaceAllIgnoreCase(text, kClip, *clip);
}

bool Substituter::variablePass(std::string& text) {
  if (!variables_.mayOccurIn(text)) return false;
  bool replaced = false;
  for (const THensu& entry : variables_.entries()) {
    if (!cp932_match::occurs(text, entry.name)) continue;  // deleted names never occur
    cp932_match::replaceAllIgnoreCase(text, entry.name, entry.value, kMaxExpandedBytes);
    replaced = true;
  }
  return replaced;
}

void Substituter::replaceFirstVariable(std::string& text) {
  if (!variables_.mayOccurIn(text)) return;
  for (const THensu& entry : variables_.entries()) {
    if (!cp932_match::occurs(text, entry.name)) continue;
    cp932_match::replaceAllIgnoreCase(text, entry.name, entry.value, kMaxExpandedBytes);
    return;
  }
}

}  // namespace quillon::ops
