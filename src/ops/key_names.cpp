#include "ops/key_names.h"

#include <array>
#include <cctype>
#include <string>

namespace quillon::ops {
namespace {

struct NamedKey {
  std::string_view name;
  int virtualKey;
};

// In the order of lookup; the first match wins.
constexpr std::array<NamedKey, 69> kKeyTable = {{
    {"CAPSLOCK", 0x14}, {"NUMLOCK", 0x90}, {"SCROLLOCK", 0x91}, {"ESCAPE", 0x1B},
    {"ESC", 0x1B},      {"ENTER", 0x0D},   {"HELP", 0x2F},      {"PRINTSCREEN", 0x2C},
    {"TAB", 0x09},      {"BREAK", 0x03},   {"CLEAR", 0x0C},     {"BACKSPACE", 0x08},
    {"BS", 0x08},       {"BKSP", 0x08},    {"DELETE", 0x2E},    {"DEL", 0x2E},
    {"INSERT", 0x2D},   {"LEFT", 0x25},    {"RIGHT", 0x27},     {"UP", 0x26},
    {"DOWN", 0x28},     {"PGUP", 0x21},    {"PGDN", 0x22},      {"HOME", 0x24},
    {"END", 0x23},      {"F1", 0x70},      {"F2", 0x71},        {"F3", 0x72},
    {"F4", 0x73},       {"F5", 0x74},      {"F6", 0x75},        {"F7", 0x76},
    {"F8", 0x77},       {"F9", 0x78},      {"F10", 0x79},       {"F11", 0x7A},
    {"F12", 0x7B},      {"F13", 0x7C},     {"F14", 0x7D},       {"F15", 0x7E},
    {"F16", 0x7F},      {"Num0", 0x60},    {"Num1", 0x61},      {"Num2", 0x62},
    {"Num3", 0x63},     {"Num4", 0x64},    {"Num5", 0x65},      {"Num6", 0x66},
    {"Num7", 0x67},     {"Num8", 0x68},    {"Num9", 0x69},      {"ALT", 0x12},
    {"IME", 0x19},      {"SPACE", 0x20},   {"MENU", 0x5D},      {"WIN", 0x5B},
    {"HIRA", 0xF2},     {"HENKAN", 0x1C},  {"MUHENKAN", 0x1D},  {"PAUSE", 0x13},
    {"SELECT", 0x29},   {"EXECUTE", 0x2B}, {"Num*", 0x6A},      {"Num+", 0x6B},
    {"Num-", 0x6D},     {"Num.", 0x6E},    {"Num/", 0x6F},      {"SHIFT", 0x10},
    {"CTRL", 0x11},
}};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

constexpr int kOem1 = 0xBA;       // : *
constexpr int kOemPlus = 0xBB;    // ; +
constexpr int kOemComma = 0xBC;   // , <
constexpr int kOemMinus = 0xBD;   // - =
constexpr int kOemPeriod = 0xBE;  // . >
constexpr int kOem2 = 0xBF;       // / ?
constexpr int kOem3 = 0xC0;       // @ `
constexpr int kOem4 = 0xDB;       // [ {
constexpr int kOem5 = 0xDC;       // \ |
constexpr int kOem6 = 0xDD;       // ] }
constexpr int kOem7 = 0xDE;       // ^ ~
constexpr int kOem102 = 0xE2;     // \ _

// The Japanese (106/109) layout's keys for printable ASCII, shifted ones
// marked; digits and letters follow below.
std::optional<CharacterKey> japaneseLayoutKey(unsigned char c) {
  auto plain = [](int v) { return CharacterKey{v, false, 0}; };
  auto shifted = [](int v) { return CharacterKey{v, true, 0}; };
  if (c >= 'a' && c <= 'z') return plain(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return shifted(c);
  if (c >= '0' && c <= '9') return plain(c);
  if (c >= '!' && c <= ')') return shifted('1' + (c - '!'));  // ! " # $ % & ' ( )
  switch (c) {
    case '\b':
      return plain(vk::kBack);
    case '\t':
      return plain(vk::kTab);
    case '\n':
    case '\r':
      return plain(vk::kReturn);
    case 0x1B:
      return plain(vk::kEscape);
    case ' ':
      return plain(vk::kSpace);
    case '*':
      return shifted(kOem1);
    case '+':
      return shifted(kOemPlus);
    case ',':
      return plain(kOemComma);
    case '-':
      return plain(kOemMinus);
    case '.':
      return plain(kOemPeriod);
    case '/':
      return plain(kOem2);
    case ':':
      return plain(kOem1);
    case ';':
      return plain(kOemPlus);
    case '<':
      return shifted(kOemComma);
    case '=':
      return shifted(kOemMinus);
    case '>':
      return shifted(kOemPeriod);
    case '?':
      return shifted(kOem2);
    case '@':
      return plain(kOem3);
    case '[':
      return plain(kOem4);
    case '\\':
      return plain(kOem5);
    case ']':
      return plain(kOem6);
    case '^':
      return plain(kOem7);
    case '_':
      return shifted(kOem102);
    case '`':
      return shifted(kOem3);
    case '{':
      return shifted(kOem4);
    case '|':
      return shifted(kOem5);
    case '}':
      return shifted(kOem6);
    case '~':
      return shifted(kOem7);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<int> keyTableCode(std::string_view name) {
  for (const NamedKey& key : kKeyTable) {
    if (equalIgnoringCase(key.name, name)) return key.virtualKey;
  }
  return std::nullopt;
}

std::optional<CharacterKey> keyForCharacter(unsigned char byte) {
  if (auto key = japaneseLayoutKey(byte)) return key;
  // Half-width katakana: no key types them without the input method, so they
  // go as characters (U+FF61 to U+FF9F).
  if (byte >= 0xA1 && byte <= 0xDF) return CharacterKey{0, false, U'\uFF61' + (byte - 0xA1)};
  return std::nullopt;
}

std::string recordedKeyName(int v, HeldModifiers held) {
  // Names that never take a prefix.
  switch (v) {
    case 0x10:
    case 0xA0:
      return "{SHIFT}";
    case 0x11:
    case 0xA2:
      return "{CTRL}";
    case 0x12:
    case 0xA4:
    case 0xA5:
      return "{ALT}";
    case 0xA1:
      return "{RSHIFT}";
    case 0xA3:
      return "{RCTRL}";
    case 0x14:
      return "{CAPSLOCK}";
    case 0x19:
      return "{IME}";
    case 0xF3:
      return "{IMEOFF}";
    case 0xF4:
      return "{IMEON}";
    case 0xF0:
      return {};
    default:
      break;
  }
  static constexpr std::array<const char*, 9> kNavigation{
      "{SPACE}", "{PGUP}", "{PGDN}", "{END}", "{HOME}", "{LEFT}", "{UP}", "{RIGHT}", "{DOWN}"};
  std::string name;
  switch (v) {
    case 0x08:
      name = "{BS}";
      break;
    case 0x09:
      name = "{TAB}";
      break;
    case 0x0C:
      name = "{CLEAR}";
      break;
    case 0x0D:
      name = "{ENTER}";
      break;
    case 0x13:
      name = "{PAUSE}";
      break;
    case 0x1B:
      name = "{ESC}";
      break;
    case 0x1C:
      name = "{HENKAN}";
      break;
    case 0x1D:
      name = "{MUHENKAN}";
      break;
    case 0x29:
      name = "{SELECT}";
      break;
    case 0x2B:
      name = "{EXECUTE}";
      break;
    case 0x2C:
      name = "{PRINTSCREEN}";
      break;
    case 0x2D:
      name = "{INSERT}";
      break;
    case 0x2E:
      name = "{DEL}";
      break;
    case 0x2F:
      name = "{HELP}";
      break;
    case 0x5B:
    case 0x5C:
      name = "{WIN}";
      break;
    case 0x5D:
      name = "{MENU}";
      break;
    case 0x6A:
      name = "*";
      break;
    case 0x6B:
      name = "{+}";
      break;
    case 0x6C:
      name = "|";
      break;
    case 0x6D:
      name = "-";
      break;
    case 0x6E:
      name = ".";
      break;
    case 0x6F:
      name = "/";
      break;
    case 0x90:
      name = "{NUMLOCK}";
      break;
    case 0x91:
      name = "{SCROLLOCK}";
      break;
    case 0xBA:
      name = ":";
      break;
    case 0xBB:
      name = ";";
      break;
    case 0xBC:
      name = "{,}";
      break;
    case 0xBD:
      name = "-";
      break;
    case 0xBE:
      name = ".";
      break;
    case 0xBF:
      name = "/";
      break;
    case 0xC0:
      name = "@";
      break;
    case 0xDB:
      name = "[";
      break;
    case 0xDC:
      name = "\\";
      break;
    case 0xDD:
      name = "]";
      break;
    case 0xDE:
      name = "{^}";
      break;
    case 0xE2:
      name = held.shift ? "_" : "\\";
      break;
    case 0xF2:
      name = "{HIRA}";
      break;
    default:
      if (v >= 0x20 && v <= 0x28) {
        name = kNavigation[static_cast<std::size_t>(v - 0x20)];
      } else if (v >= 0x60 && v <= 0x69) {
        name = "{Num" + std::string(1, static_cast<char>('0' + (v - 0x60))) + "}";
      } else if (v >= 0x70 && v <= 0x87) {
        name = "{F" + std::to_string(v - 0x70 + 1) + "}";
      } else {
        const auto c = static_cast<unsigned char>(v & 0xFF);
        name = std::string(1, static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      }
      break;
  }
  const char* prefix = held.shift ? "+" : held.ctrl ? "^" : held.alt ? "%" : "";
  return prefix + name;
}

}  // namespace quillon::ops
