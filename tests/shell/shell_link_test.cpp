#include "shell/shell_link.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::shell {
namespace {

namespace fs = std::filesystem;

TEST(ShellLinkTest, TargetFillsDescriptionAndFolderOnlyWhileEmpty) {
  ShellLink link;
  link.setTarget("/home/u/macros/job.stv");
  EXPECT_EQ(link.description, "job");
  EXPECT_EQ(link.workingFolder, "/home/u/macros");
  link.setTarget("/other/x.stv");
  EXPECT_EQ(link.description, "job");
  EXPECT_EQ(link.workingFolder, "/home/u/macros");
}

TEST(ShellLinkTest, ExecArgumentsSurviveTheQuotingRules) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  for (const Case& c : {Case{"/m/a.stv", "\"/m/a.stv\""}, Case{"/m/a b.stv", "\"/m/a b.stv\""},
                        Case{"/m/\"$x`\\.stv", "\"/m/\\\"\\$x\\`\\\\.stv\""},
                        Case{"/m/100%.stv", "\"/m/100%%.stv\""}}) {
    EXPECT_EQ(execArgument(c.argument), c.quoted) << c.argument;
  }
}

// desktop-file-validate accepts what we write, also for awkward names.
TEST(ShellLinkTest, EntriesPassTheValidator) {
  if (std::system("command -v desktop-file-validate >/dev/null") != 0) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  }
  char pattern[] = "/tmp/quillon-link-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const fs::path dir(pattern);
  ShellLink link;
  link.program = "/opt/quillon tessaly/Stavo";
  link.name =
      "job."
      "stv\xe3\x81\xb8\xe3\x81\xae\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xab\xe3"
      "\x83\x83\xe3\x83\x88";
  link.setTarget("/home/u/my macros/100% \"sure\" $job\\.stv");
  link.hotKey = *model::textToShortcut("Ctrl+Alt+J");
  link.icon = link.target;
  const std::string file = (dir / "job.desktop").string();
  ASSERT_FALSE(writeShellLink(link, file));
  const std::string text = desktopEntry(link);
  EXPECT_NE(text.find("Exec=\"/opt/quillon tessaly/Stavo\" \"/home/u/my macros/100%% "
                      "\\\\\"sure\\\\\" \\\\$job\\\\\\\\.stv\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("X-Quillon-Tessaly-HotKey=Ctrl+Alt+J\n"), std::string::npos);
  EXPECT_NE(text.find("Path=/home/u/my macros\n"), std::string::npos);
  const std::string command = "desktop-file-validate '" + file + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string report;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) report += buffer;
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  EXPECT_EQ(report, "") << report;
  EXPECT_TRUE((fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none);
  fs::remove_all(dir);
  EXPECT_TRUE(writeShellLink(link, (dir / "job.desktop").string()));  // folder gone
}

TEST(ShellLinkTest, HotKeyInTheDesktopsAcceleratorNotation) {
  struct Case {
    const char* key;
    const char* accelerator;  // empty: none
  };
  for (const Case& c :
       {Case{"Ctrl+Alt+J", "<Control><Alt>j"}, Case{"Shift+Ctrl+F12", "<Shift><Control>F12"},
        Case{"Alt+7", "<Alt>7"}, Case{"Ctrl+Del", "<Control>Delete"},
        Case{"Ctrl+PgUp", "<Control>Page_Up"}, Case{"Ctrl+Num 5", "<Control>KP_5"},
        Case{"Ctrl+Space", "<Control>space"}}) {
    SCOPED_TRACE(c.key);
    const auto key = model::textToShortcut(c.key);
    ASSERT_TRUE(key && !key->none());
    const auto accelerator = desktopAccelerator(*key);
    ASSERT_TRUE(accelerator);
    EXPECT_EQ(*accelerator, c.accelerator);
  }
  // A punctuation key moves between layouts: no accelerator.
  EXPECT_FALSE(desktopAccelerator({false, true, false, 0xBA}));
}

// What a keybinding runs goes through the shell's word splitting intact.
TEST(ShellLinkTest, KeybindingCommandSurvivesTheShell) {
  ShellLink link;
  link.program = "/opt/it's here/Stavo";
  link.name = "job";
  link.setTarget("/home/u/my macros/100% \"sure\" $job\\.stv");
  link.hotKey = *model::textToShortcut("Ctrl+Alt+J");
  const auto binding = linkKeybinding(link, "/home/u/Desktop/job.desktop");
  ASSERT_TRUE(binding);
  EXPECT_EQ(binding->accelerator, "<Control><Alt>j");
  EXPECT_EQ(binding->name, "job");
  EXPECT_EQ(binding->id.rfind("quillon-tessaly-", 0), 0u);
  // One binding per entry file.
  EXPECT_EQ(linkKeybinding(link, "/home/u/Desktop/job.desktop")->id, binding->id);
  EXPECT_NE(linkKeybinding(link, "/home/u/Desktop/other.desktop")->id, binding->id);
  // popen runs the line through /bin/sh.
  FILE* pipe = popen(("printf '%s\\n' " + binding->command).c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string words;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) words += buffer;
  pclose(pipe);
  EXPECT_EQ(words, link.program + "\n" + link.target + "\n");
  link.hotKey = {};
  EXPECT_FALSE(linkKeybinding(link, "/x.desktop"));
}

class FakeKeybindings : public platform::DesktopKeybindings {
 public:
  bool available() override { return present; }
  bool bind(const platform::Keybinding& binding) override {
    bound.push_back(binding);
    return accepts;
  }
  bool present = true, accepts = true;
  std::vector<platform::Keybinding> bound;
};

TEST(ShellLinkTest, HotKeyRegisteredOnlyWhereTheDesktopTakesIt) {
  ShellLink link;
  link.program = "/p/Stavo";
  link.setTarget("/m/job.stv");
  FakeKeybindings desktop;
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", &desktop), HotKeyRegistration::NoKey);
  EXPECT_TRUE(desktop.bound.empty());
  link.hotKey = *model::textToShortcut("Ctrl+Alt+J");
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", nullptr), HotKeyRegistration::NotRegistered);
  desktop.present = false;
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", &desktop),
            HotKeyRegistration::NotRegistered);
  EXPECT_TRUE(desktop.bound.empty());
  desktop.present = true;
  desktop.accepts = false;
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", &desktop),
            HotKeyRegistration::NotRegistered);
  desktop.accepts = true;
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", &desktop), HotKeyRegistration::Registered);
  ASSERT_EQ(desktop.bound.size(), 2u);
  EXPECT_EQ(desktop.bound.back().command, "'/p/Stavo' '/m/job.stv'");
  // A key without an accelerator is not offered to the desktop.
  link.hotKey = {false, true, false, 0xBA};
  EXPECT_EQ(registerLinkHotKey(link, "/d/job.desktop", &desktop),
            HotKeyRegistration::NotRegistered);
  EXPECT_EQ(desktop.bound.size(), 2u);
}

}  // namespace
}  // namespace quillon::shell
