#include "ops/ini_registry_steps.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/native_path.h"

namespace quillon::ops {
namespace {

using platform::RegistryHive;

// The INI step's fields; field 5 is the only one left unexpanded unless it
// qualifies, so a destination "$name$" stays a name.
constexpr int kIniSplitMode = 5;
constexpr int kRegistrySplitMode = 4;

bool isWrite(std::string_view operation) {
  return platform::sameName(operation, "write");
}

// Where a root's keys live in the store, tried in order. The store keeps the
// two hives the system uses; the other roots are views of them as on Windows:
// the classes root merges the user's classes over the machine's, the current
// configuration is the machine's current hardware profile, and the other
// users' hives are not kept (their keys never exist).
struct Location {
  RegistryHive hive;
  std::string_view prefix;
};

std::vector<Location> locationsOf(std::string_view root) {
  static constexpr std::string_view kClasses = "Software\\Classes\\";
  if (root == "HKEY_LOCAL_MACHINE") return {{RegistryHive::LocalMachine, ""}};
  if (root == "HKEY_CLASSES_ROOT") {
    return {{RegistryHive::CurrentUser, kClasses}, {RegistryHive::LocalMachine, kClasses}};
  }
  if (root == "HKEY_CURRENT_CONFIG") {
    return {
        {RegistryHive::LocalMachine, "System\\CurrentControlSet\\Hardware Profiles\\Current\\"}};
  }
  if (root == "HKEY_USERS") return {};
  return {{RegistryHive::CurrentUser, ""}};
}

}  // namespace

IniRegistrySteps::IniRegistrySteps(IniRegistryServices services)
    : s_(services), profile_(s_.files) {}

void IniRegistrySteps::ini(std::string_view parameter) {
  const model::TDiv split(parameter, ',', kIniSplitMode, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() < 5) return;
  const std::string path = platform::nativePath(f[1]);
  // A folder is no INI file; reading it would only give the default.
  const std::optional<platform::FileStat> stat = s_.files.stat(path);
  if (!stat || stat->directory) return;
  if (isWrite(f[0])) {
    profile_.writeString(path, f[2], f[3], f[4]);
    return;
  }
  const std::string destination = f.size() == 6 ? f[5] : std::string();
  s_.sinks.store(profile_.readString(path, f[2], f[3], f[4]), destination);
}

void IniRegistrySteps::registry(std::string_view parameter) {
  const model::TDiv split(parameter, ',', kRegistrySplitMode, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() < 5) return;
  std::string value;
  for (const Location& at : locationsOf(f[0])) {
    const std::string key = std::string(at.prefix) + f[1];
    if (!s_.registry.keyExists(at.hive, key)) continue;
    if (const std::optional<platform::RegistryValue> found = s_.registry.read(at.hive, key, f[2])) {
      value = valueText(*found);
      break;
    }
  }
  s_.sinks.store(value.empty() ? f[3] : value, f[4]);
}

std::string IniRegistrySteps::valueText(const platform::RegistryValue& value) {
  switch (value.type) {
    case platform::RegistryType::String:
      return value.bytes;
    case platform::RegistryType::Dword:
      return std::to_string(static_cast<std::int32_t>(value.dword));
    case platform::RegistryType::Binary: {
      std::string text;
      text.reserve(value.bytes.size() * 3);
      for (unsigned char byte : value.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%.02x ", byte);
        text += hex;
      }
      return text;
    }
  }
  return {};
}

void registerIniRegistrySteps(ExecutorRegistry& registry, IniRegistrySteps& steps) {
  registry.add(cp932::sj("Ini   "), [&steps](StepContext& context) {
    steps.ini(context.step.parameter);
    return StepOutcome::Continue;
  });
  registry.add(cp932::sj("Reg   "), [&steps](StepContext& context) {
    steps.registry(context.step.parameter);
    return StepOutcome::Continue;
  });
}

}  // namespace quillon::ops
