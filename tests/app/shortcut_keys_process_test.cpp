// The assignable shortcuts in the real Stavo program: a key stored under
// ShortCutKey answers as soon as the program has started (pressed through
// xdotool), and closing the program writes it back.
#include <filesystem>
#include <fstream>

#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;

class ShortcutKeysProcessTest : public StavoDesktopTest {
 protected:
  ShortcutKeysProcessTest() : StavoDesktopTest("quillon-scutkey") {}
};

TEST_F(ShortcutKeysProcessTest, StoredKeyOpensItsCommandAndIsWrittenBackAtClose) {
  const std::string hive = dir + "/config/quillon-tessaly/registry-user.txt";
  fs::create_directories(fs::path(hive).parent_path());
  // mnu[15]: ﾌｧｲﾙのｺﾋﾟｰ..., which opens the item editor on a new step.
  std::ofstream(hive, std::ios::binary)
      << "[Software\\Quillon Tessaly\\ShortCutKey]\nmnu[15]=sz:Shift+Ctrl+Y\n";
  stavo = std::make_unique<Child>(std::vector<std::string>{QUILLON_BINARY_DIR "/Stavo"},
                                  stavoEnvironment(dir));
  const auto main = shown("TfrmStav");
  ASSERT_TRUE(main);
  ASSERT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(main->id)}));
  ASSERT_TRUE(xdotool({"key", "shift+ctrl+y"}));
  const auto editor = shown("TfrmEdit");
  ASSERT_TRUE(editor) << "the stored key did not open its command";
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_TRUE(eventually([&] {
    for (const auto& w : windows->topLevelWindows()) {
      if (w.id == editor->id && w.visible) return false;
    }
    return true;
  }));
  ASSERT_TRUE(windows->close(main->id));
  // The editor left its new step: the save question, answered No.
  ASSERT_TRUE(shown("TMessageForm"));
  ASSERT_TRUE(xdotool({"key", "n"}));
  ASSERT_TRUE(stavo->exits(20000ms));
  // The hive writes the brackets escaped.
  EXPECT_NE(readFile(hive).find("mnu%5b15%5d=sz:Shift+Ctrl+Y"), std::string::npos)
      << readFile(hive);
}

}  // namespace
}  // namespace quillon::desktop_test
