#include "platform/profile.h"

#include <charconv>

namespace quillon::platform {

FileResult<IniDocument> Profile::load(const std::string& path) {
  if (!files_.exists(path)) return {IniDocument{}, {}};
  auto text = files_.readAll(path);
  if (!text) return {std::nullopt, text.error};
  return {IniDocument::parse(*text.value), {}};
}

std::optional<FileError> Profile::save(const std::string& path, const IniDocument& document) {
  return files_.writeAtomically(path, document.text());
}

std::string Profile::readString(const std::string& path, std::string_view section,
                                std::string_view key, std::string_view fallback) {
  const auto document = load(path);
  if (!document) return std::string(fallback);
  return document.value->value(section, key).value_or(std::string(fallback));
}

int Profile::readInt(const std::string& path, std::string_view section, std::string_view key,
                     int fallback) {
  const std::string text = readString(path, section, key, "");
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first != last && (*first == ' ' || *first == '\t')) ++first;
  while (first != last && (last[-1] == ' ' || last[-1] == '\t')) --last;
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  int number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc{} || end != last) return fallback;
  return number;
}

bool Profile::readBool(const std::string& path, std::string_view section, std::string_view key,
                       bool fallback) {
  return readInt(path, section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> Profile::sections(const std::string& path) {
  const auto document = load(path);
  return document ? document.value->sections() : std::vector<std::string>{};
}

std::vector<std::string> Profile::keys(const std::string& path, std::string_view section) {
  const auto document = load(path);
  return document ? document.value->keys(section) : std::vector<std::string>{};
}

std::optional<FileError> Profile::writeString(const std::string& path, std::string_view section,
                                              std::string_view key, std::string_view value) {
  auto document = load(path);
  if (!document) return document.error;
  if (!document.value->set(section, key, value)) {
    return FileError{"the name or value cannot be written as one line of " + path};
  }
  if (!document.value->changed()) return std::nullopt;
  return save(path, *document.value);
}

std::optional<FileError> Profile::deleteKey(const std::string& path, std::string_view section,
                                            std::string_view key) {
  auto document = load(path);
  if (!document) return document.error;
  if (!document.value->removeKey(section, key)) return std::nullopt;
  return save(path, *document.value);
}

std::optional<FileError> Profile::deleteSection(const std::string& path, std::string_view section) {
  auto document = load(path);
  if (!document) return document.error;
  if (!document.value->removeSection(section)) return std::nullopt;
  return save(path, *document.value);
}

}  // namespace quillon::platform
