#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quillon::ops {

// Win32 virtual-key codes that the key string notation presses by name.
namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kClear = 0x0C;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kCapital = 0x14;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kEnd = 0x23;
inline constexpr int kInsert = 0x2D;
inline constexpr int kLWin = 0x5B;
inline constexpr int kRWin = 0x5C;
inline constexpr int kNumLock = 0x90;
}  // namespace vk

// The virtual key of a braced name in the key table ("ENTER", "F5", "Num+",
// ...), compared without regard to case; nullopt for a name not in it.
std::optional<int> keyTableCode(std::string_view name);

// How one single-byte character is typed: a key of the Japanese layout, with
// or without Shift, or, for a character no key produces (half-width
// katakana), the character itself.
struct CharacterKey {
  int virtualKey = 0;
  bool shift = false;
  char32_t character = 0;  // when non-zero: typed as this character, no key
};

// nullopt for a byte that stands for nothing typeable (most control bytes,
// bytes with no CP932 character of their own).
std::optional<CharacterKey> keyForCharacter(unsigned char byte);

// The modifiers held when a key is recorded.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key string notation of one recorded key, so that it plays back as the
// same key: its name with "+", "^" or "%" in front for the first modifier
// held (Shift before Ctrl before Alt), except for the names of modifiers and
// lock keys, which never get one. Empty for the eisu key.
std::string recordedKeyName(int virtualKey, HeldModifiers held);

}  // namespace quillon::ops
