// Key strings typed into a simulated input on a virtual clock. Only the
// explicit down names may leave a key down.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/macro_settings.h"
#include "ops/key_string_sender.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_input.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/virtual_clock.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A repeat count is a key press each; long numbers only make the run slow.
  int digits = 0;
  for (char c : text) {
    digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
    if (digits > 3) return 0;
  }

  platform::sim::SimInput input;
  input.locks[platform::LockKey::NumLock] = false;
  platform::sim::VirtualClock clock;
  platform::sim::SimClipboard clipboard;
  clipboard.content = "+(ab{CLIP}){ENTER 2}";
  platform::sim::SimSystem system;
  model::MacroSettings settings;
  settings.keyPressLength = 1;
  ops::KeyStringSender sender(input, clock, clipboard, system, settings);
  sender.send(text, 10);

  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper.find("DOWN") == std::string::npos) FUZZ_CHECK(input.keys.empty());
  return 0;
}
