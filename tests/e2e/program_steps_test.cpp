// The launch, open and adjust steps on the real desktop: real programs
// started with a show size and a working folder, a window placed, maximised
// and minimised, a text file opened with the program a desktop entry of the
// test's own names, and a program run as another local user.
#include <gtest/gtest.h>
// The core's headers before Xlib's (e2e_support.h): Xlib defines None as a
// macro.
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ops/program_steps.h"
#include "ops/text_cipher.h"
#include "ops/value_destination.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_processes.h"
#include "platform/qt/qt_timers.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_windows.h"
#include "platform/sim/virtual_clock.h"
#include "targeting/window_adjust_step.h"
// Last: brings in Xlib.
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using cp932::sj;

// The player around the steps: nothing to hold in these tests.
class QuietPlayer : public ops::PlayerServices {
 public:
  void jump(const std::string&) override {}
  void setJumpTaken() override {}
  void endRepeatListEarly() override {}
  void stop() override {}
  void writeLog(const std::string& message) override { log.push_back(message); }
  void holdForDialog() override {}
  void releaseAfterDialog() override {}
  std::vector<std::string> log;
};

std::string makeFolder(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return fs::canonical(pattern).string();
}

void writeScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

class ProgramStepsDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir = makeFolder("quillon-programs");
    ASSERT_FALSE(dir.empty());
    windows = std::make_unique<platform::X11Windows>(connection);
    steps = std::make_unique<ops::ProgramSteps>(ops::ProgramStepServices{
        processes, *windows, timers, files, variables, nullptr, {}, kProgramStart});
    adjust = std::make_unique<targeting::WindowAdjustStep>(
        targeting::WindowAdjustServices{*windows, screen, nullptr, sinks, nullptr, {}});
  }

  void TearDown() override {
    // Every program the steps started ends with the test.
    for (int pid : started) ::kill(pid, SIGTERM);
    for (int pid : started) eventually([&] { return !processes.running(pid); });
    if (!dir.empty()) fs::remove_all(dir);
    DesktopTest::TearDown();
  }

  // The window of a program a step started, once shown; its program ends
  // with the test.
  std::optional<platform::WindowInfo> startedWindow(const std::string& title) {
    auto shown = shownWindow(*windows, title, kProgramStart);
    if (shown && shown->pid > 0) started.push_back(shown->pid);
    return shown;
  }

  std::optional<platform::WindowInfo> now(platform::WindowId id) { return windows->window(id); }

  std::string dir;
  platform::QtTimers timers;
  platform::PosixFiles files;
  platform::PosixProcesses processes;
  ops::VariableTable variables;
  platform::sim::SimScreen screen;
  platform::sim::SimClipboard clipboard;
  ops::ValueSinks sinks{clipboard, variables};
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<ops::ProgramSteps> steps;
  std::unique_ptr<targeting::WindowAdjustStep> adjust;
  QuietPlayer player;
  std::vector<int> started;
};

TEST_F(ProgramStepsDesktopTest, LaunchedProgramsWindowGetsTheShowSize) {
  struct Case {
    const char* letter;
    bool maximized, minimized;
  };
  for (const Case& c : {Case{"x", true, false}, Case{"n", false, true}}) {
    SCOPED_TRACE(c.letter);
    const std::string title = uniqueName("clock");
    steps->launch(sj("xclock -title " + title + " -update 1," + c.letter + ","), player);
    const auto shown = startedWindow(title);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(eventually([&] {
      const auto w = now(shown->id);
      return w && w->maximized == c.maximized && w->minimized == c.minimized;
    }));
  }
  EXPECT_TRUE(player.log.empty());
}

TEST_F(ProgramStepsDesktopTest, LaunchWithAWorkingFolderRunsThere) {
  fs::create_directory(dir + "/work");
  steps->launch(sj("sh -c \"pwd > " + dir + "/cwd\",r," + dir + "/work"), player);
  EXPECT_TRUE(eventually([&] { return readFile(dir + "/cwd") == dir + "/work\n"; }))
      << readFile(dir + "/cwd");
}

TEST_F(ProgramStepsDesktopTest, AdjustPlacesMaximisesAndMinimisesARealWindow) {
  const std::string title = uniqueName("adjust");
  Child clock({"xclock", "-title", title, "-update", "1"});
  const auto shown = shownWindow(*windows, title, kProgramStart);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(windows->forceForeground(shown->id, true));
  auto placedAt = [&](int l, int t, int w, int h) {
    return eventually([&] {
      const auto info = now(shown->id);
      return info && !info->maximized && !info->minimized && info->left == l && info->top == t &&
             info->width == w && info->height == h;
    });
  };

  adjust->adjust("10,20,800,600");  // the active window
  EXPECT_TRUE(placedAt(10, 20, 800, 600));
  adjust->adjust("0,0,9999,9999");
  EXPECT_TRUE(eventually([&] { return now(shown->id)->maximized; }));
  adjust->adjust(sj("0,0,0,0," + title));  // by its exact title
  EXPECT_TRUE(eventually([&] { return now(shown->id)->minimized; }));
  adjust->adjust(sj("30,40,500,300," + title));
  EXPECT_TRUE(placedAt(30, 40, 500, 300));
}

TEST_F(ProgramStepsDesktopTest, OpenRunsTheAssociatedProgramOfTheFile) {
  // A desktop entry of the test's own, the default for plain text.
  const std::string apps = dir + "/data/applications";
  fs::create_directories(apps);
  fs::create_directories(dir + "/config");
  writeScript(dir + "/viewer", "echo \"$1\" > " + dir + "/viewed");
  std::ofstream(apps + "/quillon-test-viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Quillon test viewer\nExec=" << dir
      << "/viewer %f\nMimeType=text/plain;\n";
  std::ofstream(apps + "/mimeapps.list")
      << "[Default Applications]\ntext/plain=quillon-test-viewer.desktop\n";
  const std::string text = dir + "/notes.txt";
  std::ofstream(text) << "some plain text\n";

  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    const char* value = std::getenv(name);
    saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  steps->open(sj(text), player);
  const std::string opened = variables.find("!ERROR_CODE!")->value;
  steps->open(sj(dir + "/missing.txt"), player);
  const std::string missing = variables.find("!ERROR_CODE!")->value;
  for (const auto& [name, value] : saved) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  EXPECT_EQ(opened, "SUCCESS_HIRAKU");
  EXPECT_TRUE(eventually([&] { return readFile(dir + "/viewed") == text + "\n"; }))
      << readFile(dir + "/viewed");
  EXPECT_EQ(missing, "ERROR_HIRAKU_EXISTS");
}

// Two local users made for one test and removed with it.
class ThrowAwayUsers {
 public:
  ThrowAwayUsers() {
    const std::string stem = "qtess" + std::to_string(::getpid() % 100000);
    for (const char* which : {"a", "b"}) {
      const std::string name = stem + which;
      if (std::system(("useradd -m -s /bin/sh " + name + " 2>/dev/null").c_str()) != 0) return;
      names_.push_back(name);
    }
  }
  ~ThrowAwayUsers() {
    for (const std::string& name : names_) {
      [[maybe_unused]] const int status =
          std::system(("userdel -r " + name + " >/dev/null 2>&1").c_str());
    }
  }
  ThrowAwayUsers(const ThrowAwayUsers&) = delete;
  ThrowAwayUsers& operator=(const ThrowAwayUsers&) = delete;

  bool made() const { return names_.size() == 2; }
  const std::string& first() const { return names_[0]; }
  const std::string& second() const { return names_[1]; }
  bool setPassword(const std::string& name, const std::string& password) {
    FILE* chpasswd = ::popen("chpasswd", "w");
    if (!chpasswd) return false;
    std::fprintf(chpasswd, "%s:%s\n", name.c_str(), password.c_str());
    return ::pclose(chpasswd) == 0;
  }

 private:
  std::vector<std::string> names_;
};

// Whether any process shows `secret` on its command line or in its
// environment (the superuser reads them all).
bool anyProcessShows(const std::string& secret) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    for (const char* part : {"/cmdline", "/environ"}) {
      if (readFile(entry.path().string() + part).find(secret) != std::string::npos) return true;
    }
  }
  return false;
}

// Runs the launch step as `user` in a child process and waits there until
// the user switch it started has ended; meanwhile this process looks for the
// secret in every process. The child's exit code, or -1.
int launchAsUserWatching(const std::string& user, const std::string& parameter,
                         const std::string& secret, bool& secretShown) {
  const passwd* entry = ::getpwnam(user.c_str());
  if (!entry) return -1;
  const uid_t uid = entry->pw_uid;
  const gid_t gid = entry->pw_gid;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(90);
    platform::PosixProcesses processes;
    platform::sim::SimWindows simWindows;
    platform::sim::VirtualClock clock;
    platform::PosixFiles files;
    ops::VariableTable variables;
    ops::ProgramSteps steps(
        ops::ProgramStepServices{processes, simWindows, clock, files, variables, nullptr, {}});
    QuietPlayer player;
    steps.launch(parameter, player);
    // Until the su started here is over (the program it runs included).
    const bool over = eventually(
        [&] {
          for (const auto& proc : fs::directory_iterator("/proc")) {
            const std::string stat = readFile(proc.path().string() + "/stat");
            const auto close = stat.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
                parent == ::getpid() && state != 'Z') {
              return false;
            }
          }
          return true;
        },
        20000ms, 50ms);
    ::_exit(!over ? 91 : player.log.empty() ? 0 : 92);
  }
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    secretShown = secretShown || anyProcessShows(secret);
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramStepsDesktopTest, LaunchAsAnotherUserRunsTheProgramAsThatUser) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "running a program as another user needs two throw-away local users, "
                    "which only the superuser can make: run the tests as root to include it";
  }
  ThrowAwayUsers users;
  ASSERT_TRUE(users.made()) << "useradd failed";
  const std::string password = "Tessaly pw-" + std::to_string(::getpid());
  ASSERT_TRUE(users.setPassword(users.second(), password));
  fs::permissions(dir, fs::perms::all);
  auto parameter = [&](const std::string& file, const std::string& pass) {
    return sj("sh -c \"id -un > " + dir + "/" + file + "\",r,," + users.second() + "," +
              ops::encryptText(pass, ops::kDefaultCipherKey).text);
  };

  bool shown = false;
  EXPECT_EQ(launchAsUserWatching(users.first(), parameter("who", password), password, shown), 0);
  EXPECT_EQ(readFile(dir + "/who"), users.second() + "\n");
  EXPECT_FALSE(shown) << "the password was on a command line or in an environment";

  const std::string wrong = "Wrong pw-" + std::to_string(::getpid());
  EXPECT_EQ(launchAsUserWatching(users.first(), parameter("nobody", wrong), wrong, shown), 0);
  EXPECT_FALSE(fs::exists(dir + "/nobody")) << "started with a wrong password";
  EXPECT_FALSE(shown) << "the wrong password was on a command line or in an environment";
}

}  // namespace
}  // namespace quillon::desktop_test
