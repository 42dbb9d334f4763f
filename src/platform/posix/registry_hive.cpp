#include "platform/posix/registry_hive.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/name_compare.h"

namespace quillon::platform {
namespace {

constexpr std::string_view kHeader = "; Quillon Tessaly registry hive, format 1";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

std::string escaped(std::string_view text, std::string_view alsoEscaped) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%' || alsoEscaped.find(c) != alsoEscaped.npos) {
      out += '%';
      appendHexByte(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string escapedName(std::string_view name) {
  return escaped(name, "=[];\\");
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

std::optional<RegistryValue> parseData(std::string_view typed) {
  const std::size_t colon = typed.find(':');
  if (colon == typed.npos) return std::nullopt;
  const std::string_view type = typed.substr(0, colon);
  const std::string_view data = typed.substr(colon + 1);
  if (type == "sz") {
    auto text = unescaped(data);
    if (!text) return std::nullopt;
    return RegistryValue::string(std::move(*text));
  }
  if (type == "hex") {
    auto bytes = fromHex(data);
    if (!bytes) return std::nullopt;
    return RegistryValue::binary(std::move(*bytes));
  }
  if (type == "dword") {
    if (data.empty() || data.size() > 8) return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : data) {
      const int digit = hexDigit(c);
      if (digit < 0) return std::nullopt;
      number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return RegistryValue::number(number);
  }
  return std::nullopt;
}

std::string formatValue(std::string_view name, const RegistryValue& value) {
  std::string line = escapedName(name) + "=";
  switch (value.type) {
    case RegistryType::String:
      line += "sz:" + escaped(value.bytes, "");
      break;
    case RegistryType::Dword: {
      char digits[9];
      std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.dword));
      line += "dword:";
      line += digits;
      break;
    }
    case RegistryType::Binary:
      line += "hex:";
      for (const char c : value.bytes) appendHexByte(line, static_cast<unsigned char>(c));
      break;
  }
  return line;
}

void formatKey(const HiveKey& key, const std::string& path, std::string& out) {
  if (!path.empty()) out += "[" + path + "]\n";
  for (const auto& [name, value] : key.values) out += formatValue(name, value) + "\n";
  for (const auto& line : key.keptLines) out += line + "\n";
  for (const auto& subkey : key.subkeys) {
    const std::string name = escapedName(subkey.name);
    formatKey(subkey, path.empty() ? name : path + "\\" + name, out);
  }
}

std::optional<std::vector<std::string>> parseKeyLine(std::string_view line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  std::vector<std::string> path;
  std::string_view rest = line.substr(1, line.size() - 2);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('\\');
    auto name = unescaped(rest.substr(0, slash));
    if (!name) return std::nullopt;
    if (!name->empty()) path.push_back(std::move(*name));
    if (slash == rest.npos) break;
    rest.remove_prefix(slash + 1);
  }
  return path;
}

}  // namespace

std::vector<std::string> splitKeyPath(std::string_view path) {
  std::vector<std::string> names;
  std::string current;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t length = cp932::charLength(path, pos);
    if (length == 1 && path[pos] == '\\') {
      if (!current.empty()) names.push_back(std::move(current));
      current.clear();
    } else {
      current.append(path.substr(pos, length));
    }
    pos += length;
  }
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

HiveKey* HiveKey::find(const std::vector<std::string>& path) {
  return const_cast<HiveKey*>(std::as_const(*this).find(path));
}

const HiveKey* HiveKey::find(const std::vector<std::string>& path) const {
  const HiveKey* key = this;
  for (const auto& wanted : path) {
    const auto it = std::find_if(key->subkeys.begin(), key->subkeys.end(),
                                 [&](const HiveKey& sub) { return sameName(sub.name, wanted); });
    if (it == key->subkeys.end()) return nullptr;
    key = &*it;
  }
  return key;
}

HiveKey& HiveKey::make(const std::vector<std::string>& path) {
  HiveKey* key = this;
  for (const auto& wanted : path) {
    auto it = std::find_if(key->subkeys.begin(), key->subkeys.end(),
                           [&](const HiveKey& sub) { return sameName(sub.name, wanted); });
    if (it == key->subkeys.end()) {
      key->subkeys.push_back(HiveKey{wanted, {}, {}, {}});
      it = std::prev(key->subkeys.end());
    }
    key = &*it;
  }
  return *key;
}

const RegistryValue* HiveKey::value(std::string_view valueName) const {
  for (const auto& [storedName, value] : values) {
    if (sameName(storedName, valueName)) return &value;
  }
  return nullptr;
}

void HiveKey::setValue(std::string_view valueName, const RegistryValue& value) {
  for (auto& [storedName, stored] : values) {
    if (sameName(storedName, valueName)) {
      stored = value;
      return;
    }
  }
  values.emplace_back(std::string(valueName), value);
}

bool HiveKey::removeValue(std::string_view valueName) {
  return std::erase_if(values,
                       [&](const auto& entry) { return sameName(entry.first, valueName); }) > 0;
}

bool HiveKey::removeSubkey(std::string_view subkeyName) {
  return std::erase_if(subkeys,
                       [&](const HiveKey& sub) { return sameName(sub.name, subkeyName); }) > 0;
}

HiveKey parseHive(std::string_view text) {
  HiveKey root;
  std::vector<std::string> current;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Every CR before the LF: one kept would come back as part of the line
    // ending at the next save and change what the line says.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line == kHeader) continue;
    HiveKey& key = root.make(current);
    if (line.front() != ';') {
      if (auto path = parseKeyLine(line)) {
        current = std::move(*path);
        root.make(current);
        continue;
      }
      const std::size_t eq = line.find('=');
      if (eq != line.npos) {
        auto name = unescaped(line.substr(0, eq));
        auto value = parseData(line.substr(eq + 1));
        if (name && value) {
          key.setValue(*name, *value);
          continue;
        }
      }
    }
    key.keptLines.emplace_back(line);
  }
  return root;
}

std::string formatHive(const HiveKey& root) {
  std::string out(kHeader);
  out += "\n";
  formatKey(root, "", out);
  return out;
}

}  // namespace quillon::platform
