#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/system.h"

namespace quillon::platform {

// The registry kept in one text file per hive (format in registry_hive.h).
// Every call reads the file anew, so two processes see each other's writes;
// a write reads, changes and replaces the whole file atomically with mode
// 0600, creating missing folders with mode 0700. A hive file that exists but
// cannot be read is never written over.
//
// Windows provides the "Shell Folders" values "Desktop" and "Personal" (the
// current user's "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders" key); unless stored, they are answered from the XDG desktop and
// documents folders (converted to CP932), and their key counts as existing.
class FileRegistry : public Registry {
 public:
  FileRegistry(std::string userHiveFile, std::string machineHiveFile, System& system);

  // $XDG_CONFIG_HOME/quillon-tessaly/registry-user.txt
  static std::string userHiveFileFor(System& system);
  // data root + "registry-machine.txt"
  static std::string machineHiveFileFor(const std::string& dataRoot);

  std::optional<RegistryValue> read(RegistryHive hive, std::string_view key,
                                    std::string_view name) override;
  std::optional<RegistryError> write(RegistryHive hive, std::string_view key, std::string_view name,
                                     const RegistryValue& value) override;
  std::optional<RegistryError> deleteValue(RegistryHive hive, std::string_view key,
                                           std::string_view name) override;
  std::optional<RegistryError> deleteKey(RegistryHive hive, std::string_view key) override;
  std::vector<std::string> subkeys(RegistryHive hive, std::string_view key) override;
  std::vector<std::string> valueNames(RegistryHive hive, std::string_view key) override;
  bool keyExists(RegistryHive hive, std::string_view key) override;

 private:
  const std::string& fileOf(RegistryHive hive) const;
  std::vector<std::pair<std::string, RegistryValue>> providedValues(
      RegistryHive hive, const std::vector<std::string>& path);

  std::string userHiveFile_;
  std::string machineHiveFile_;
  System& system_;
};

}  // namespace quillon::platform
