#include <gtest/gtest.h>
// Xlib's headers after GoogleTest's: they define None as a macro.
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <optional>
#include <vector>

#include "platform/x11/virtual_keys.h"

namespace quillon::platform::x11 {
namespace {

TEST(VirtualKeys, JapaneseLayoutAndRightHandVariants) {
  struct Case {
    int vk;
    bool extended;
    KeySym plain, shifted;
    bool character;
    KeySym fallback;
  };
  const Case cases[] = {
      {'A', false, XK_a, NoSymbol, false, NoSymbol},
      {'Z', false, XK_z, NoSymbol, false, NoSymbol},
      {'2', false, XK_2, XK_quotedbl, true, NoSymbol},
      {'7', false, XK_7, XK_apostrophe, true, NoSymbol},
      {0xBA, false, XK_colon, XK_asterisk, true, NoSymbol},
      {0xBB, false, XK_semicolon, XK_plus, true, NoSymbol},
      {0xBD, false, XK_minus, XK_equal, true, NoSymbol},
      {0xC0, false, XK_at, XK_grave, true, NoSymbol},
      {0xDC, false, XK_backslash, XK_bar, true, NoSymbol},
      {0xDE, false, XK_asciicircum, XK_asciitilde, true, NoSymbol},
      {0xE2, false, XK_backslash, XK_underscore, true, NoSymbol},
      {0x60, false, XK_KP_0, XK_KP_0, true, NoSymbol},
      {0x6B, false, XK_KP_Add, XK_KP_Add, true, NoSymbol},
      {0x0D, false, XK_Return, NoSymbol, false, NoSymbol},
      {0x0D, true, XK_KP_Enter, NoSymbol, false, XK_Return},
      {0x10, false, XK_Shift_L, NoSymbol, false, NoSymbol},
      {0x10, true, XK_Shift_R, NoSymbol, false, XK_Shift_L},
      {0x11, true, XK_Control_R, NoSymbol, false, XK_Control_L},
      {0x12, true, XK_Alt_R, NoSymbol, false, XK_Alt_L},
      {0xA5, false, XK_Alt_R, NoSymbol, false, XK_Alt_L},
      {0x5C, false, XK_Super_R, NoSymbol, false, XK_Super_L},
      // Navigation keys are the same keys with or without the flag.
      {0x21, false, XK_Prior, NoSymbol, false, NoSymbol},
      {0x21, true, XK_Prior, NoSymbol, false, NoSymbol},
      {0x70, false, XK_F1, NoSymbol, false, NoSymbol},
      {0x87, false, XK_F24, NoSymbol, false, NoSymbol},
      {0x1C, false, XK_Henkan_Mode, NoSymbol, false, NoSymbol},
      {0x1D, false, XK_Muhenkan, NoSymbol, false, NoSymbol},
      {0x19, false, XK_Zenkaku_Hankaku, NoSymbol, false, NoSymbol},
      {0xF2, false, XK_Hiragana_Katakana, NoSymbol, false, NoSymbol},
      {0xAF, false, XF86XK_AudioRaiseVolume, NoSymbol, false, NoSymbol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << c.vk << " ext " << c.extended);
    const auto syms = keysymsForVirtualKey(c.vk, c.extended);
    ASSERT_TRUE(syms);
    EXPECT_EQ(syms->plain, c.plain);
    EXPECT_EQ(syms->character, c.character);
    if (c.character) {
      EXPECT_EQ(syms->shifted, c.shifted);
    }
    EXPECT_EQ(syms->fallback, c.fallback);
  }
}

TEST(VirtualKeys, EveryKeyTheKeyStringsAndTheRecorderNameHasAKeysym) {
  // The key table of the key strings, the down/up names and the keys the
  // recorder writes.
  const int named[] = {0x14, 0x90, 0x91, 0x1B, 0x0D, 0x2F, 0x2C, 0x09, 0x03, 0x0C, 0x08, 0x2E, 0x2D,
                       0x25, 0x27, 0x26, 0x28, 0x21, 0x22, 0x24, 0x23, 0x12, 0x19, 0x20, 0x5D, 0x5B,
                       0x5C, 0xF2, 0x1C, 0x1D, 0x13, 0x29, 0x2B, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
                       0x10, 0x11, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,
                       0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xE2, 0xF3, 0xF4};
  for (const int vk : named) {
    const auto syms = keysymsForVirtualKey(vk, false);
    EXPECT_TRUE(syms && syms->plain != NoSymbol) << "vk 0x" << std::hex << vk;
  }
  for (int vk = 0x30; vk <= 0x39; ++vk) EXPECT_TRUE(keysymsForVirtualKey(vk, false));
  for (int vk = 0x41; vk <= 0x5A; ++vk) EXPECT_TRUE(keysymsForVirtualKey(vk, false));
  for (int vk = 0x60; vk <= 0x69; ++vk) EXPECT_TRUE(keysymsForVirtualKey(vk, false));
  for (int vk = 0x70; vk <= 0x87; ++vk) EXPECT_TRUE(keysymsForVirtualKey(vk, false));
  // Mouse buttons, unassigned codes and the "no such key" code 0xFF.
  for (const int vk : {0x00, 0x01, 0x02, 0x07, 0x0A, 0x3A, 0x40, 0x88, 0xFF}) {
    EXPECT_FALSE(keysymsForVirtualKey(vk, false)) << "vk 0x" << std::hex << vk;
  }
}

TEST(VirtualKeys, PressedKeysGoBackToTheVirtualKeyThatTypesThem) {
  // Every key the recorder can meet, there and back, except the codes that
  // share a keysym with another (the hook's left/right codes win).
  std::vector<int> codes{0x08, 0x09, 0x0D, 0x13, 0x14, 0x1B, 0x1C, 0x1D, 0x2C, 0x2D, 0x2E, 0x5B,
                         0x5C, 0x5D, 0x90, 0x91, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xBA, 0xBB,
                         0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xF2};
  for (int vk = 0x20; vk <= 0x28; ++vk) codes.push_back(vk);
  for (int vk = 0x30; vk <= 0x39; ++vk) codes.push_back(vk);
  for (int vk = 0x41; vk <= 0x5A; ++vk) codes.push_back(vk);
  for (int vk = 0x60; vk <= 0x6F; ++vk) codes.push_back(vk);
  for (int vk = 0x70; vk <= 0x87; ++vk) codes.push_back(vk);
  for (const int vk : codes) {
    const auto syms = keysymsForVirtualKey(vk, false);
    ASSERT_TRUE(syms) << std::hex << vk;
    EXPECT_EQ(virtualKeyForKeysym(syms->plain), vk) << "vk 0x" << std::hex << vk;
  }
  const struct {
    KeySym keysym;
    std::optional<int> vk;
  } others[] = {{XK_A, 'A'},
                {XK_Shift_L, 0xA0},
                {XK_Control_R, 0xA3},
                {XK_KP_Enter, 0x0D},
                {XK_Meta_L, 0xA4},
                {XK_equal, 0xBD},
                {XK_Print, 0x2C},
                {XK_Hiragana_Katakana, 0xF2},
                {XK_Pointer_Button1, std::nullopt},
                {NoSymbol, std::nullopt}};
  for (const auto& o : others) EXPECT_EQ(virtualKeyForKeysym(o.keysym), o.vk) << o.keysym;
}

TEST(VirtualKeys, CharacterKeysyms) {
  const struct {
    char32_t character;
    KeySym keysym;
  } cases[] = {
      {U'a', XK_a},      {U'~', XK_asciitilde}, {U'é', XK_eacute},  {U'あ', 0x1003042},
      {U'ｱ', 0x100FF71}, {U'€', 0x10020AC},     {U'😀', 0x101F600},  {U'\n', NoSymbol},
      {0x7F, NoSymbol},  {0x9F, NoSymbol},      {0xD800, NoSymbol}, {0x110000, NoSymbol},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keysymForCharacter(c.character), c.keysym) << static_cast<unsigned>(c.character);
  }
}

}  // namespace
}  // namespace quillon::platform::x11
