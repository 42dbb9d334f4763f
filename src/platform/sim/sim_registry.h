#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/name_compare.h"
#include "platform/registry.h"

namespace quillon::platform::sim {

// Current-user values in memory, names folded as the registry compares them.
// `writes` records "key|name" of every write in order; `failWrites` makes
// every write fail.
class SimRegistry : public Registry {
 public:
  std::optional<RegistryValue> read(RegistryHive, std::string_view key,
                                    std::string_view name) override {
    const auto it = values.find(id(key, name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::optional<RegistryError> write(RegistryHive, std::string_view key, std::string_view name,
                                     const RegistryValue& value) override {
    if (failWrites) return RegistryError{false, "read-only"};
    writes.push_back(std::string(key) + "|" + std::string(name));
    values[id(key, name)] = value;
    return std::nullopt;
  }
  std::optional<RegistryError> deleteValue(RegistryHive, std::string_view key,
                                           std::string_view name) override {
    if (values.erase(id(key, name)) == 0) return RegistryError{true, "missing"};
    return std::nullopt;
  }
  std::optional<RegistryError> deleteKey(RegistryHive, std::string_view) override {
    return RegistryError{false, "not supported"};
  }
  std::vector<std::string> subkeys(RegistryHive, std::string_view) override { return {}; }
  std::vector<std::string> valueNames(RegistryHive, std::string_view) override { return {}; }
  bool keyExists(RegistryHive, std::string_view) override { return false; }

  void setString(std::string_view key, std::string_view name, std::string text) {
    values[id(key, name)] = RegistryValue::string(std::move(text));
  }
  std::optional<std::string> string(std::string_view key, std::string_view name) {
    const auto value = read(RegistryHive::CurrentUser, key, name);
    if (!value) return std::nullopt;
    return value->bytes;
  }

  std::map<std::string, RegistryValue> values;
  std::vector<std::string> writes;
  bool failWrites = false;

 private:
  static std::string id(std::string_view key, std::string_view name) {
    return foldedName(key) + "|" + foldedName(name);
  }
};

}  // namespace quillon::platform::sim
