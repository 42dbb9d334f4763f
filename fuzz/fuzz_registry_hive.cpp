// A registry hive file's text. Keys and values survive a write and a read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/posix/registry_hive.h"

using namespace quillon::platform;

namespace {

std::string keysAndValues(HiveKey key) {
  struct Strip {
    static void run(HiveKey& k) {
      k.keptLines.clear();
      for (HiveKey& sub : k.subkeys) run(sub);
    }
  };
  Strip::run(key);
  return formatHive(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& name : splitKeyPath(text)) FUZZ_CHECK(!name.empty());

  const HiveKey first = parseHive(text);
  const HiveKey second = parseHive(formatHive(first));
  FUZZ_CHECK(keysAndValues(first) == keysAndValues(second));
  const std::string written = formatHive(second);
  FUZZ_CHECK(formatHive(parseHive(written)) == written);
  return 0;
}
