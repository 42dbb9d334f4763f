#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

// The two hives the system uses: per user and per machine.
enum class RegistryHive { CurrentUser, LocalMachine };

enum class RegistryType { String, Dword, Binary };

// A typed registry value. `bytes` holds a string's text (CP932) or the binary
// data; `dword` the number of a DWORD value.
struct RegistryValue {
  RegistryType type = RegistryType::String;
  std::string bytes;
  std::uint32_t dword = 0;

  static RegistryValue string(std::string text) { return {RegistryType::String, std::move(text)}; }
  static RegistryValue number(std::uint32_t value) { return {RegistryType::Dword, {}, value}; }
  static RegistryValue binary(std::string data) { return {RegistryType::Binary, std::move(data)}; }
  bool operator==(const RegistryValue&) const = default;
};

struct RegistryError {
  bool notFound = false;  // the key or value to delete was not there
  std::string reason;
};

// A store with the registry's semantics. Keys are paths of names separated
// by backslashes ("Software\Quillon Tessaly\Form"; empty components are
// ignored, "" is the hive's root). Key and value names are CP932 and match
// without regard to case; listings give them as first written. Value names
// may be empty (a key's default value).
class Registry {
 public:
  virtual ~Registry() = default;
  // nullopt when the key or the value is missing or the store unreadable.
  virtual std::optional<RegistryValue> read(RegistryHive hive, std::string_view key,
                                            std::string_view name) = 0;
  // Creates the key and its missing parents.
  virtual std::optional<RegistryError> write(RegistryHive hive, std::string_view key,
                                             std::string_view name, const RegistryValue& value) = 0;
  virtual std::optional<RegistryError> deleteValue(RegistryHive hive, std::string_view key,
                                                   std::string_view name) = 0;
  // Deletes the key with all its subkeys and values; the root cannot be.
  virtual std::optional<RegistryError> deleteKey(RegistryHive hive, std::string_view key) = 0;
  // Names of the direct subkeys, sorted without regard to case.
  virtual std::vector<std::string> subkeys(RegistryHive hive, std::string_view key) = 0;
  // Names of the key's values in the order they were first written.
  virtual std::vector<std::string> valueNames(RegistryHive hive, std::string_view key) = 0;
  virtual bool keyExists(RegistryHive hive, std::string_view key) = 0;
};

}  // namespace quillon::platform
