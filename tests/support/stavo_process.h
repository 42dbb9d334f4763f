#pragma once
// What the tests of the real Stavo program share: its windows found by class,
// a copy of it in a folder of its own, the steps their macros are made of,
// and a fixture that starts it on the test desktop with folders of its own.
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "model/macro_file.h"
#include "platform/cp932.h"
// After the core's headers: brings in Xlib.
#include "support/e2e_support.h"

namespace quillon::desktop_test {

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The run logs of a Stavo started with stavoEnvironment(dir), as UTF-8.
inline std::string logText(const std::string& dir) {
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/data/Tessalyquorden/Log")) {
    if (entry.path().extension() == ".log") log += readFile(entry.path());
  }
  return cp932::toUtf8(log);
}

// The visible top-level window of the class, of process `pid` (0: of any),
// waiting a bounded time for it to show; of several, the last in the list.
// With `visible` false it waits for the window to go instead, and is nullopt
// once it went.
inline std::optional<platform::WindowInfo> windowOfClass(
    platform::X11Windows& windows, const std::string& className, pid_t pid = 0, bool visible = true,
    std::chrono::milliseconds timeout = kProgramStart) {
  std::optional<platform::WindowInfo> found;
  eventually(
      [&] {
        found.reset();
        for (const auto& w : windows.topLevelWindows()) {
          if (w.className == className && (pid == 0 || w.pid == pid) && w.visible) found = w;
        }
        return found.has_value() == visible;
      },
      timeout);
  return found;
}

// A copy of the program in `dir`/program, as installed: files beside it
// (Launch.txt) are its own. Hard-linked where the file system allows.
inline std::string programCopy(const std::string& dir) {
  namespace fs = std::filesystem;
  const std::string program = dir + "/program";
  fs::create_directories(program);
  std::error_code error;
  fs::create_hard_link(QUILLON_BINARY_DIR "/Stavo", program + "/Stavo", error);
  if (error) fs::copy_file(QUILLON_BINARY_DIR "/Stavo", program + "/Stavo");
  return program;
}

// A step as the item editor writes it; `parameterUtf8` converted to CP932.
inline model::StepColumns stepColumns(const char* kindTag, const std::string& parameterUtf8) {
  model::StepColumns step;
  step.kindTag = cp932::sj(kindTag);
  step.parameter = cp932::sj(parameterUtf8);
  step.repeatKey = ',';
  return step;
}

inline std::string stepLine(const char* kindTag, const std::string& parameterUtf8,
                            model::ListKind list = model::ListKind::Begin) {
  return model::buildLine(stepColumns(kindTag, parameterUtf8), list);
}

// The file-write step that appends `text` to `file` (CP932 both, as given).
inline model::StepColumns appendStepColumns(const std::string& file, const std::string& text) {
  model::StepColumns step;
  step.kindTag = cp932::sj("Ｆ書込");
  step.parameter = file + "," + text + ",add";
  step.repeatKey = ',';
  return step;
}

// Stavo started by the test on the test desktop (see DesktopTest), with
// folders of its own: it is ended, and its folders removed, with the test.
class StavoDesktopTest : public DesktopTest {
 protected:
  // `folderName` names the test's folder under the temporary folder.
  explicit StavoDesktopTest(std::string folderName) : folderName_(std::move(folderName)) {}

  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir = makeStavoFolders(folderName_);
    ASSERT_FALSE(dir.empty());
    windows = std::make_unique<platform::X11Windows>(X11Connection::open());
  }
  void TearDown() override {
    stavo.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    DesktopTest::TearDown();
  }

  // The window of the class that the started Stavo shows (see windowOfClass).
  std::optional<platform::WindowInfo> shown(const char* className, bool visible = true) {
    return windowOfClass(*windows, className, stavo->pid(), visible);
  }

  std::string dir;
  std::unique_ptr<platform::X11Windows> windows;
  std::unique_ptr<Child> stavo;

 private:
  std::string folderName_;
};

}  // namespace quillon::desktop_test
