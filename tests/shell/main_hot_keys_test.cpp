// The main window's hot-key slots over a simulated desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_hot_keys.h"
#include "shell/main_hot_keys.h"

namespace quillon::shell {
namespace {

constexpr int kF5 = 0x74, kF6 = 0x75, kP = 0x50;

struct Fixture {
  platform::sim::SimHotKeys keys;
  std::vector<std::string> calls;
  MainHotKeys hotKeys{keys,
                      {[this] { calls.push_back("pause"); }, [this] { calls.push_back("play"); },
                       [this] { calls.push_back("menu"); },
                       [this](int slot, const std::string& key) {
                         calls.push_back("refused " + std::to_string(slot) + " " + key);
                       }}};
};

TEST(MainHotKeysTest, SlotsRunTheirActions) {
  Fixture f;
  f.hotKeys.registerPlayKeys({false, true, false, kF5}, {false, true, false, kF6});
  f.hotKeys.registerLauncherKey(true, "Ctrl+Alt+P");
  EXPECT_TRUE(f.keys.press({kF5, false, true, false}));
  EXPECT_TRUE(f.keys.press({kF6, false, true, false}));
  EXPECT_TRUE(f.keys.press({kP, false, true, true}));
  EXPECT_FALSE(f.keys.press({kF5, false, false, false}));  // modifiers count
  EXPECT_EQ(f.calls, (std::vector<std::string>{"play", "pause", "menu"}));
}

TEST(MainHotKeysTest, RegisteringAgainReplacesAndEmptyKeysFreeTheSlot) {
  Fixture f;
  f.hotKeys.registerPlayKeys({false, true, false, kF5}, {false, true, false, kF6});
  f.hotKeys.registerPlayKeys({}, {false, false, true, kF5});
  EXPECT_EQ(f.keys.slots.count(kPlayStopSlot), 0u);
  EXPECT_FALSE(f.keys.press({kF5, false, true, false}));
  EXPECT_TRUE(f.keys.press({kF5, false, false, true}));
  EXPECT_EQ(f.calls, (std::vector<std::string>{"pause"}));
}

TEST(MainHotKeysTest, PlayStopKeyIsAwayWhileADialogIsOpen) {
  Fixture f;
  f.hotKeys.setPlayStopEnabled(false);
  // A key set while the dialog is open arrives when it closes.
  f.hotKeys.registerPlayKeys({false, true, false, kF5}, {});
  EXPECT_FALSE(f.keys.press({kF5, false, true, false}));
  f.hotKeys.setPlayStopEnabled(true);
  EXPECT_TRUE(f.keys.press({kF5, false, true, false}));
  f.hotKeys.setPlayStopEnabled(false);
  EXPECT_FALSE(f.keys.press({kF5, false, true, false}));
}

TEST(MainHotKeysTest, LauncherKeyFollowsItsSwitchAndText) {
  Fixture f;
  f.hotKeys.registerLauncherKey(true, "Ctrl+P");
  EXPECT_EQ(f.keys.slots.count(kLauncherSlot), 1u);
  f.hotKeys.registerLauncherKey(false, "Ctrl+P");
  EXPECT_EQ(f.keys.slots.count(kLauncherSlot), 0u);
  f.hotKeys.registerLauncherKey(true, "Ctrl+P");
  f.hotKeys.registerLauncherKey(true, "no such key");
  EXPECT_EQ(f.keys.slots.count(kLauncherSlot), 0u);
  EXPECT_TRUE(f.calls.empty());
}

TEST(MainHotKeysTest, KeyHeldByAnotherProgramIsReportedAndInactive) {
  Fixture f;
  f.keys.taken.push_back({kF5, false, true, false});
  f.hotKeys.registerPlayKeys({false, true, false, kF5}, {false, true, false, kF6});
  EXPECT_EQ(f.calls, (std::vector<std::string>{"refused 1 Ctrl+F5"}));
  EXPECT_FALSE(f.keys.press({kF5, false, true, false}));
  EXPECT_TRUE(f.keys.press({kF6, false, true, false}));  // the other slot still works
}

TEST(MainHotKeysTest, ReleasesEverySlotWhenDestroyed) {
  platform::sim::SimHotKeys keys;
  {
    MainHotKeys hotKeys(keys, {});
    hotKeys.registerPlayKeys({false, true, false, kF5}, {false, true, false, kF6});
    hotKeys.registerLauncherKey(true, "Ctrl+P");
    EXPECT_EQ(keys.slots.size(), 3u);
  }
  EXPECT_TRUE(keys.slots.empty());
  EXPECT_FALSE(keys.handler);
}

}  // namespace
}  // namespace quillon::shell
