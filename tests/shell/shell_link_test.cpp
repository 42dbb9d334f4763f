#include "shell/shell_link.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
  link.name = "job.stv\xe3\x81\xb8\xe3\x81\xae\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xab\xe3\x83\x83\xe3\x83\x88";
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

}  // namespace
}  // namespace quillon::shell
