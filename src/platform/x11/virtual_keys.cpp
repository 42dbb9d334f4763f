#include "platform/x11/virtual_keys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <cstdint>

namespace quillon::platform::x11 {
namespace {

struct Entry {
  int virtualKey;
  KeySym plain;
  KeySym shifted;  // NoSymbol: not a character key
};

// Keys that type a character, as engraved on a Japanese (106/109) keyboard.
constexpr std::array kCharacterKeys{
    Entry{0x30, XK_0, XK_0},  // Shift+0 types nothing on this layout; keep the digit
    Entry{0x31, XK_1, XK_exclam},
    Entry{0x32, XK_2, XK_quotedbl},
    Entry{0x33, XK_3, XK_numbersign},
    Entry{0x34, XK_4, XK_dollar},
    Entry{0x35, XK_5, XK_percent},
    Entry{0x36, XK_6, XK_ampersand},
    Entry{0x37, XK_7, XK_apostrophe},
    Entry{0x38, XK_8, XK_parenleft},
    Entry{0x39, XK_9, XK_parenright},
    Entry{0x60, XK_KP_0, XK_KP_0},
    Entry{0x61, XK_KP_1, XK_KP_1},
    Entry{0x62, XK_KP_2, XK_KP_2},
    Entry{0x63, XK_KP_3, XK_KP_3},
    Entry{0x64, XK_KP_4, XK_KP_4},
    Entry{0x65, XK_KP_5, XK_KP_5},
    Entry{0x66, XK_KP_6, XK_KP_6},
    Entry{0x67, XK_KP_7, XK_KP_7},
    Entry{0x68, XK_KP_8, XK_KP_8},
    Entry{0x69, XK_KP_9, XK_KP_9},
    Entry{0x6A, XK_KP_Multiply, XK_KP_Multiply},
    Entry{0x6B, XK_KP_Add, XK_KP_Add},
    Entry{0x6C, XK_KP_Separator, XK_KP_Separator},
    Entry{0x6D, XK_KP_Subtract, XK_KP_Subtract},
    Entry{0x6E, XK_KP_Decimal, XK_KP_Decimal},
    Entry{0x6F, XK_KP_Divide, XK_KP_Divide},
    Entry{0xBA, XK_colon, XK_asterisk},
    Entry{0xBB, XK_semicolon, XK_plus},
    Entry{0xBC, XK_comma, XK_less},
    Entry{0xBD, XK_minus, XK_equal},
    Entry{0xBE, XK_period, XK_greater},
    Entry{0xBF, XK_slash, XK_question},
    Entry{0xC0, XK_at, XK_grave},
    Entry{0xDB, XK_bracketleft, XK_braceleft},
    Entry{0xDC, XK_backslash, XK_bar},  // the yen key
    Entry{0xDD, XK_bracketright, XK_braceright},
    Entry{0xDE, XK_asciicircum, XK_asciitilde},
    Entry{0xE2, XK_backslash, XK_underscore},  // the ro key
};

// Keys that are just keys.
constexpr std::array kNamedKeys{
    Entry{0x03, XK_Break, NoSymbol},
    Entry{0x08, XK_BackSpace, NoSymbol},
    Entry{0x09, XK_Tab, NoSymbol},
    Entry{0x0C, XK_Clear, NoSymbol},
    Entry{0x0D, XK_Return, NoSymbol},
    Entry{0x10, XK_Shift_L, NoSymbol},
    Entry{0x11, XK_Control_L, NoSymbol},
    Entry{0x12, XK_Alt_L, NoSymbol},
    Entry{0x13, XK_Pause, NoSymbol},
    Entry{0x14, XK_Caps_Lock, NoSymbol},
    Entry{0x15, XK_Hiragana_Katakana, NoSymbol},  // VK_KANA
    Entry{0x19, XK_Zenkaku_Hankaku, NoSymbol},    // VK_KANJI: the input method's on/off key
    Entry{0x1B, XK_Escape, NoSymbol},
    Entry{0x1C, XK_Henkan_Mode, NoSymbol},  // convert
    Entry{0x1D, XK_Muhenkan, NoSymbol},     // do not convert
    Entry{0x1F, XK_Mode_switch, NoSymbol},
    Entry{0x20, XK_space, NoSymbol},
    Entry{0x21, XK_Prior, NoSymbol},
    Entry{0x22, XK_Next, NoSymbol},
    Entry{0x23, XK_End, NoSymbol},
    Entry{0x24, XK_Home, NoSymbol},
    Entry{0x25, XK_Left, NoSymbol},
    Entry{0x26, XK_Up, NoSymbol},
    Entry{0x27, XK_Right, NoSymbol},
    Entry{0x28, XK_Down, NoSymbol},
    Entry{0x29, XK_Select, NoSymbol},
    Entry{0x2A, XK_Print, NoSymbol},
    Entry{0x2B, XK_Execute, NoSymbol},
    Entry{0x2C, XK_Print, NoSymbol},  // VK_SNAPSHOT
    Entry{0x2D, XK_Insert, NoSymbol},
    Entry{0x2E, XK_Delete, NoSymbol},
    Entry{0x2F, XK_Help, NoSymbol},
    Entry{0x5B, XK_Super_L, NoSymbol},
    Entry{0x5C, XK_Super_R, NoSymbol},
    Entry{0x5D, XK_Menu, NoSymbol},
    Entry{0x5F, XF86XK_Sleep, NoSymbol},
    Entry{0x90, XK_Num_Lock, NoSymbol},
    Entry{0x91, XK_Scroll_Lock, NoSymbol},
    Entry{0xA0, XK_Shift_L, NoSymbol},
    Entry{0xA1, XK_Shift_R, NoSymbol},
    Entry{0xA2, XK_Control_L, NoSymbol},
    Entry{0xA3, XK_Control_R, NoSymbol},
    Entry{0xA4, XK_Alt_L, NoSymbol},
    Entry{0xA5, XK_Alt_R, NoSymbol},
    Entry{0xA6, XF86XK_Back, NoSymbol},
    Entry{0xA7, XF86XK_Forward, NoSymbol},
    Entry{0xA8, XF86XK_Refresh, NoSymbol},
    Entry{0xA9, XF86XK_Stop, NoSymbol},
    Entry{0xAA, XF86XK_Search, NoSymbol},
    Entry{0xAB, XF86XK_Favorites, NoSymbol},
    Entry{0xAC, XF86XK_HomePage, NoSymbol},
    Entry{0xAD, XF86XK_AudioMute, NoSymbol},
    Entry{0xAE, XF86XK_AudioLowerVolume, NoSymbol},
    Entry{0xAF, XF86XK_AudioRaiseVolume, NoSymbol},
    Entry{0xB0, XF86XK_AudioNext, NoSymbol},
    Entry{0xB1, XF86XK_AudioPrev, NoSymbol},
    Entry{0xB2, XF86XK_AudioStop, NoSymbol},
    Entry{0xB3, XF86XK_AudioPlay, NoSymbol},
    Entry{0xB4, XF86XK_Mail, NoSymbol},
    Entry{0xB5, XF86XK_AudioMedia, NoSymbol},
    Entry{0xB6, XF86XK_MyComputer, NoSymbol},
    Entry{0xB7, XF86XK_Calculator, NoSymbol},
    Entry{0xF0, XK_Eisu_toggle, NoSymbol},        // VK_OEM_ATTN: the eisu key
    Entry{0xF1, XK_Katakana, NoSymbol},           // VK_OEM_FINISH
    Entry{0xF2, XK_Hiragana_Katakana, NoSymbol},  // VK_OEM_COPY: the hiragana key
    Entry{0xF3, XK_Zenkaku_Hankaku, NoSymbol},    // VK_OEM_AUTO
    Entry{0xF4, XK_Zenkaku_Hankaku, NoSymbol},    // VK_OEM_ENLW
    Entry{0xF5, XK_Romaji, NoSymbol},             // VK_OEM_BACKTAB
    Entry{0xFE, XK_Clear, NoSymbol},              // VK_OEM_CLEAR
};

}  // namespace

std::optional<VirtualKeySyms> keysymsForVirtualKey(int virtualKey, bool extended) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return VirtualKeySyms{static_cast<KeySym>(XK_a + (virtualKey - 'A'))};
  }
  if (virtualKey >= 0x70 && virtualKey <= 0x87) {
    return VirtualKeySyms{static_cast<KeySym>(XK_F1 + (virtualKey - 0x70))};
  }
  if (extended) {
    // The extended flag tells the right-hand modifiers and the keypad Enter
    // from their twins.
    switch (virtualKey) {
      case 0x0D:
        return VirtualKeySyms{XK_KP_Enter, NoSymbol, false, XK_Return};
      case 0x10:
        return VirtualKeySyms{XK_Shift_R, NoSymbol, false, XK_Shift_L};
      case 0x11:
        return VirtualKeySyms{XK_Control_R, NoSymbol, false, XK_Control_L};
      case 0x12:
        return VirtualKeySyms{XK_Alt_R, NoSymbol, false, XK_Alt_L};
      default:
        break;
    }
  }
  for (const Entry& e : kCharacterKeys) {
    if (e.virtualKey == virtualKey) return VirtualKeySyms{e.plain, e.shifted, true};
  }
  for (const Entry& e : kNamedKeys) {
    if (e.virtualKey != virtualKey) continue;
    VirtualKeySyms syms{e.plain};
    // Layouts that give the right Alt to AltGr, or have no right Windows key.
    if (e.plain == XK_Shift_R) syms.fallback = XK_Shift_L;
    if (e.plain == XK_Control_R) syms.fallback = XK_Control_L;
    if (e.plain == XK_Alt_R) syms.fallback = XK_Alt_L;
    if (e.plain == XK_Super_R) syms.fallback = XK_Super_L;
    if (e.plain == XK_Alt_L) syms.fallback = XK_Meta_L;
    return syms;
  }
  return std::nullopt;
}

std::optional<int> virtualKeyForKeysym(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>('A' + (keysym - XK_A));
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(0x70 + (keysym - XK_F1));
  // Where the tables name a keysym twice, or a hook reports another code.
  switch (keysym) {
    case XK_Shift_L:
      return 0xA0;
    case XK_Shift_R:
      return 0xA1;
    case XK_Control_L:
      return 0xA2;
    case XK_Control_R:
      return 0xA3;
    case XK_Alt_L:
    case XK_Meta_L:
      return 0xA4;
    case XK_Alt_R:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift:
      return 0xA5;
    case XK_Print:
      return 0x2C;
    case XK_KP_Enter:
      return 0x0D;
    case XK_Hiragana_Katakana:
      return 0xF2;
    case XK_Clear:
      return 0x0C;
    default:
      break;
  }
  for (const Entry& e : kCharacterKeys) {
    if (e.plain == keysym) return e.virtualKey;
  }
  for (const Entry& e : kNamedKeys) {
    if (e.plain == keysym) return e.virtualKey;
  }
  // A key of another layout whose character is shifted on this one.
  for (const Entry& e : kCharacterKeys) {
    if (e.shifted == keysym) return e.virtualKey;
  }
  return std::nullopt;
}

KeySym keysymForCharacter(char32_t character) {
  const auto c = static_cast<std::uint32_t>(character);
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  if (c < 0x100 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return NoSymbol;
  return 0x01000000 + c;
}

}  // namespace quillon::platform::x11
