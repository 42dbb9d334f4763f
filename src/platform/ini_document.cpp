#include "platform/ini_document.h"

#include "platform/name_compare.h"
#include "platform/text_lines.h"

namespace quillon::platform {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool hasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// The name of a section header line, or nullopt for any other line. A header
// without its "]" runs to the end of the line.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return trimmed(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  std::string_view rawValue;
};

std::optional<KeyLine> keyLine(std::string_view line) {
  const std::string_view start = trimmed(line);
  if (start.empty() || start.front() == ';' || start.front() == '[') return std::nullopt;
  const std::size_t eq = line.find('=');
  if (eq == line.npos) return std::nullopt;
  const std::string_view key = trimmed(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, line.substr(eq + 1)};
}

bool quotedWith(std::string_view text, char quote) {
  return text.size() >= 2 && text.front() == quote && text.back() == quote;
}

std::string readValue(std::string_view raw) {
  std::string_view value = trimmed(raw);
  if (quotedWith(value, '"') || quotedWith(value, '\'')) value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// Quotes a value the reader would otherwise change.
std::string writtenValue(std::string_view value) {
  if (trimmed(value).size() != value.size() || quotedWith(value, '"') || quotedWith(value, '\'')) {
    return "\"" + std::string(value) + "\"";
  }
  return std::string(value);
}

bool containsName(const std::vector<std::string>& names, std::string_view name) {
  for (const auto& known : names) {
    if (sameName(known, name)) return true;
  }
  return false;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  for (std::string_view line : splitLines(text)) document.lines_.emplace_back(line);
  return document;
}

std::string IniDocument::text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view name) const {
  const std::string_view wanted = trimmed(name);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto found = sectionName(lines_[i]);
    if (!found || !sameName(*found, wanted)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !sectionName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const Range& section, std::string_view key) const {
  const std::string_view wanted = trimmed(key);
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const auto line = keyLine(lines_[i]);
    if (line && sameName(line->key, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
  const auto range = findSection(section);
  if (!range) return std::nullopt;
  const auto index = findKey(*range, key);
  if (!index) return std::nullopt;
  return readValue(keyLine(lines_[*index])->rawValue);
}

std::vector<std::string> IniDocument::sections() const {
  std::vector<std::string> names;
  for (const auto& line : lines_) {
    const auto name = sectionName(line);
    if (name && !containsName(names, *name)) names.emplace_back(*name);
  }
  return names;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
  std::vector<std::string> names;
  const auto range = findSection(section);
  if (!range) return names;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const auto line = keyLine(lines_[i]);
    if (line && !containsName(names, line->key)) names.emplace_back(line->key);
  }
  return names;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  section = trimmed(section);
  key = trimmed(key);
  if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) ||
      hasLineBreak(value) || section.find(']') != section.npos || key.find('=') != key.npos ||
      key.front() == '[' || key.front() == ';') {
    return false;
  }
  const std::string written = writtenValue(value);
  const auto range = findSection(section);
  if (!range) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + written);
    changed_ = true;
    return true;
  }
  if (const auto index = findKey(*range, key)) {
    std::string& line = lines_[*index];
    // The key keeps its spelling and spacing; only the value is replaced.
    std::string replaced = line.substr(0, line.find('=') + 1) + written;
    if (replaced != line) {
      line = std::move(replaced);
      changed_ = true;
    }
    return true;
  }
  std::size_t insertAt = range->header + 1;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (keyLine(lines_[i])) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                std::string(key) + "=" + written);
  changed_ = true;
  return true;
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
  const auto range = findSection(section);
  if (!range) return false;
  bool removed = false;
  for (std::size_t i = range->end; i-- > range->header + 1;) {
    const auto line = keyLine(lines_[i]);
    if (line && sameName(line->key, trimmed(key))) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  changed_ = changed_ || removed;
  return removed;
}

bool IniDocument::removeSection(std::string_view section) {
  bool removed = false;
  while (const auto range = findSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    removed = true;
  }
  changed_ = changed_ || removed;
  return removed;
}

}  // namespace quillon::platform
