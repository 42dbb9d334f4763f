#include "shell/history_registry.h"

#include <algorithm>

#include "model/four_digit.h"
#include "platform/cp932.h"

namespace quillon::shell {
namespace {

using platform::RegistryHive;
using platform::RegistryType;
using platform::RegistryValue;

constexpr int kMostPaths = 32;

std::string entryName(int index) {
  return "H" + std::to_string(index);
}

int storedCount(platform::Registry& registry) {
  const auto value = registry.read(RegistryHive::CurrentUser, kHistoryKey, "Count");
  if (!value) return 0;
  if (value->type == RegistryType::Dword) return static_cast<int>(std::min(value->dword, 32u));
  if (value->type != RegistryType::String) return 0;
  return std::clamp(model::parseDecimal(value->bytes).value_or(0), 0, kMostPaths);
}

}  // namespace

std::vector<std::string> readRecentFiles(platform::Registry& registry) {
  std::vector<std::string> paths;
  const int count = storedCount(registry);
  for (int i = 0; i < count; ++i) {
    const auto value = registry.read(RegistryHive::CurrentUser, kHistoryKey, entryName(i));
    if (!value || value->type != RegistryType::String || value->bytes.empty()) continue;
    paths.push_back(cp932::toUtf8(value->bytes));
  }
  return paths;
}

void writeRecentFiles(platform::Registry& registry, const std::vector<std::string>& paths) {
  const int before = storedCount(registry);
  int count = 0;
  for (const std::string& path : paths) {
    if (count == kMostPaths) break;
    auto cp932 = cp932::fromUtf8Strict(path);
    if (!cp932) continue;
    registry.write(RegistryHive::CurrentUser, kHistoryKey, entryName(count++),
                   RegistryValue::string(std::move(*cp932)));
  }
  registry.write(RegistryHive::CurrentUser, kHistoryKey, "Count",
                 RegistryValue::number(static_cast<std::uint32_t>(count)));
  for (int i = count; i < before; ++i) {
    registry.deleteValue(RegistryHive::CurrentUser, kHistoryKey, entryName(i));
  }
}

std::string readToolbarLayout(platform::Registry& registry) {
  const auto value = registry.read(RegistryHive::CurrentUser, kToolbarKey, "Layout");
  return value && value->type == RegistryType::Binary ? value->bytes : std::string();
}

void writeToolbarLayout(platform::Registry& registry, const std::string& layout) {
  registry.write(RegistryHive::CurrentUser, kToolbarKey, "Layout", RegistryValue::binary(layout));
}

}  // namespace quillon::shell
