#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/name_compare.h"
#include "platform/registry.h"

namespace quillon::shell::testing {

// Current-user values in memory, names folded as the registry compares them.
// `writes` records "key|name" of every write in order; `failWrites` makes
// every write fail.
class MemoryRegistry : public platform::Registry {
 public:
  std::optional<platform::RegistryValue> read(platform::RegistryHive, std::string_view key,
                                              std::string_view name) override {
    const auto it = values.find(id(key, name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::optional<platform::RegistryError> write(platform::RegistryHive, std::string_view key,
                                               std::string_view name,
                                               const platform::RegistryValue& value) override {
    if (failWrites) return platform::RegistryError{false, "read-only"};
    writes.push_back(std::string(key) + "|" + std::string(name));
    values[id(key, name)] = value;
    return std::nullopt;
  }
  std::optional<platform::RegistryError> deleteValue(platform::RegistryHive, std::string_view key,
                                                     std::string_view name) override {
    if (values.erase(id(key, name)) == 0) return platform::RegistryError{true, "missing"};
    return std::nullopt;
  }
  std::optional<platform::RegistryError> deleteKey(platform::RegistryHive,
                                                   std::string_view) override {
    return platform::RegistryError{false, "not supported"};
  }
  std::vector<std::string> subkeys(platform::RegistryHive, std::string_view) override { return {}; }
  std::vector<std::string> valueNames(platform::RegistryHive, std::string_view) override {
    return {};
  }
  bool keyExists(platform::RegistryHive, std::string_view) override { return false; }

  void setString(std::string_view key, std::string_view name, std::string text) {
    values[id(key, name)] = platform::RegistryValue::string(std::move(text));
  }
  std::optional<std::string> string(std::string_view key, std::string_view name) {
    const auto value = read(platform::RegistryHive::CurrentUser, key, name);
    if (!value) return std::nullopt;
    return value->bytes;
  }

  std::map<std::string, platform::RegistryValue> values;
  std::vector<std::string> writes;
  bool failWrites = false;

 private:
  static std::string id(std::string_view key, std::string_view name) {
    return platform::foldedName(key) + "|" + platform::foldedName(name);
  }
};

}  // namespace quillon::shell::testing
