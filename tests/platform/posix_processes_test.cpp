// Starting real programs: what they get from us (folder, descriptors,
// session), that they are reaped, how the opener's verdict is read, and how
// a password reaches a user switch (a stand-in for su that records what it
// was given).
#include "platform/posix/posix_processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "support/eventually.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::eventually;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class PosixProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-processes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = fs::canonical(pattern).string();
    // Open to the unprivileged user the user switch tests run as.
    fs::permissions(dir, fs::perms::all);
  }
  void TearDown() override {
    for (int pid : toEnd) ::kill(-pid, SIGKILL);
    fs::remove_all(dir);
  }

  // An executable shell script in the test's folder.
  std::string script(const std::string& name, const std::string& body) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::others_read);
    return path;
  }

  std::string dir;
  std::vector<int> toEnd;  // process groups to end after the test
};

TEST_F(PosixProcessesTest, ProgramRunsInItsFolderWithNothingOfOurs) {
  // A descriptor without close-on-exec, as a library might leave one.
  const int opened = ::open("/dev/null", O_RDONLY);
  const int leaky = ::dup2(opened, 57);
  ::close(opened);
  ASSERT_EQ(leaky, 57);
  fs::create_directory(dir + "/work");
  PosixProcesses processes;
  const Started started = processes.launch(
      {"sh", "-c",
       "pwd > ../cwd; [ -e /proc/$$/fd/57 ] && echo leaked > ../fds || echo clean > ../fds;"
       "s=$(cut -d' ' -f6 /proc/$$/stat); [ \"$s\" = $$ ] && echo own > ../session;"
       "echo \"$1\" > ../argument",
       "sh", "two words"},
      dir + "/work");
  ::close(leaky);
  ASSERT_TRUE(started) << started.error;
  ASSERT_TRUE(eventually([&] { return fs::exists(dir + "/argument"); }));
  EXPECT_EQ(readFile(dir + "/cwd"), dir + "/work\n");
  EXPECT_EQ(readFile(dir + "/fds"), "clean\n");
  EXPECT_EQ(readFile(dir + "/session"), "own\n");
  EXPECT_EQ(readFile(dir + "/argument"), "two words\n");
  // Reaped once it ends: not even a zombie is left.
  EXPECT_TRUE(eventually([&] { return !fs::exists("/proc/" + std::to_string(started.pid)); }));
  EXPECT_FALSE(processes.running(started.pid));
}

TEST_F(PosixProcessesTest, WhatCannotStartSaysWhy) {
  PosixProcesses processes;
  for (const auto& [words, folder] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"/nonexistent/program"}, ""},
           {{"quillon-no-such-program"}, ""},
           {{"true"}, "/nonexistent/folder"},
           {{}, ""}}) {
    const Started started = processes.launch(words, folder);
    EXPECT_FALSE(started);
    EXPECT_FALSE(started.error.empty());
  }
}

TEST_F(PosixProcessesTest, ProcessesStartedByAProgramCountAsItsOwn) {
  PosixProcesses processes;
  const Started shell =
      processes.launch({"sh", "-c", "sleep 30 & echo $! > " + dir + "/child; wait"}, {});
  ASSERT_TRUE(shell);
  toEnd.push_back(shell.pid);
  ASSERT_TRUE(eventually([&] { return !readFile(dir + "/child").empty(); }));
  const int child = std::stoi(readFile(dir + "/child"));
  EXPECT_TRUE(processes.startedBy(child, shell.pid));
  EXPECT_TRUE(processes.startedBy(shell.pid, shell.pid));
  EXPECT_FALSE(processes.startedBy(shell.pid, child));
  EXPECT_FALSE(processes.startedBy(::getpid(), shell.pid));
  EXPECT_TRUE(processes.running(child));
}

TEST_F(PosixProcessesTest, OpenRunsProgramsAndAsksTheOpenerForTheRest) {
  const std::string program = script("program", "{ echo \"$@\"; pwd; } > " + dir + "/ran.tmp; mv " +
                                                    dir + "/ran.tmp " + dir + "/ran");
  const std::string document = dir + "/notes.txt";
  std::ofstream(document) << "text";
  struct Case {
    std::string opener;
    bool started;
  };
  for (const Case& c : {Case{"echo \"$1\" > " + dir + "/opened", true}, Case{"exit 3", false},
                        Case{"exec sleep 30", true}}) {
    SCOPED_TRACE(c.opener);
    PosixProcesses processes({.opener = script("opener", c.opener), .openerVerdict = 500ms});
    const Opened opened = processes.open(document, {"ignored"}, {});
    EXPECT_EQ(opened.started, c.started);
    if (opened.pid > 0) toEnd.push_back(opened.pid);
  }
  EXPECT_EQ(readFile(dir + "/opened"), document + "\n");

  PosixProcesses processes;
  fs::create_directory(dir + "/work");
  const Opened ran = processes.open(program, {"-a", "b c"}, dir + "/work");
  EXPECT_TRUE(ran.started);
  ASSERT_TRUE(eventually([&] { return fs::exists(dir + "/ran"); }));
  EXPECT_EQ(readFile(dir + "/ran"), "-a b c\n" + dir + "/work\n");
}

// Runs `body` in a child process that is not the superuser (who would not be
// asked for a password); its exit code.
int asOrdinaryUser(const std::function<int()>& body) {
  return test_support::exitCodeInChild(
      [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
        return body();
      },
      20s);
}

TEST_F(PosixProcessesTest, PasswordGoesToTheUserSwitchOnlyWhenItAsksAndIsWiped) {
  const std::string su = script("su", "printf '%s\\n' \"$@\" > " + dir +
                                          "/argv\n"
                                          "env > " +
                                          dir +
                                          "/env\n"
                                          "[ -t 0 ] && echo yes > " +
                                          dir +
                                          "/terminal\n"
                                          "printf 'Password: '\n"
                                          "IFS= read -r pw\n"
                                          "printf '%s' \"$pw\" > " +
                                          dir +
                                          "/password\n"
                                          // More than a terminal holds: someone must read it.
                                          "head -c 200000 /dev/zero\n"
                                          "echo done > " +
                                          dir + "/done");
  const std::string secret = "pa ss'word$1";
  EXPECT_EQ(asOrdinaryUser([&] {
              PosixProcesses processes({.su = su});
              std::string password = secret;
              const Started started =
                  processes.launchAsUser({"xclock", "-digital"}, "/home/bob", "bob", password);
              if (!started) return 1;
              if (password != std::string(secret.size(), '\0')) return 2;
              // The drain and the reaper are ours: stay until the program is done.
              if (!eventually([&] { return fs::exists(dir + "/done"); })) return 3;
              return 0;
            }),
            0);
  EXPECT_EQ(readFile(dir + "/password"), secret);
  EXPECT_EQ(readFile(dir + "/terminal"), "yes\n");
  EXPECT_EQ(readFile(dir + "/argv"),
            "--login\n--whitelist-environment=DISPLAY,XAUTHORITY\n--command\n"
            "cd '/home/bob' && exec 'xclock' '-digital'\n--\nbob\n");
  EXPECT_EQ(readFile(dir + "/env").find("pa ss"), std::string::npos);
}

TEST_F(PosixProcessesTest, UserSwitchThatNeverAsksGetsNoPasswordAndIsEnded) {
  const std::string su = script("su", "echo $$ > " + dir +
                                          "/pid\n"
                                          "sleep 30\n"
                                          "IFS= read -r pw\n"
                                          "printf '%s' \"$pw\" > " +
                                          dir + "/password");
  EXPECT_EQ(asOrdinaryUser([&] {
              PosixProcesses processes({.su = su, .passwordPrompt = 300ms});
              std::string password = "secret";
              processes.launchAsUser({"xclock"}, {}, "bob", password);
              return password == std::string(6, '\0') ? 0 : 2;
            }),
            0);
  ASSERT_TRUE(eventually([&] { return !readFile(dir + "/pid").empty(); }));
  const int pid = std::stoi(readFile(dir + "/pid"));
  toEnd.push_back(pid);
  PosixProcesses processes;
  EXPECT_TRUE(eventually([&] { return !processes.running(pid); }));
  EXPECT_FALSE(fs::exists(dir + "/password"));
}

TEST_F(PosixProcessesTest, UserNameIsNeverTakenForAnOption) {
  PosixProcesses processes({.su = "/nonexistent/su"});
  std::string password = "secret";
  EXPECT_FALSE(processes.launchAsUser({"xclock"}, {}, "--help", password));
  EXPECT_EQ(password, std::string(6, '\0'));
}

}  // namespace
}  // namespace quillon::platform
