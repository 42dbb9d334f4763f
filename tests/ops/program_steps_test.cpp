// The launch and open steps on simulated processes, in virtual time: which
// way each field combination starts the program, the show sizes, another
// user's password, the open step's codes.
#include "ops/program_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/text_cipher.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_processes.h"
#include "step_rig.h"

namespace quillon::ops::testing {
namespace {

using namespace std::chrono_literals;
using cp932::sj;
using Words = std::vector<std::string>;
using platform::WindowId;

struct ProgramRig : StepRig {
  ProgramRig() {
    registerProgramSteps(registry, steps);
    files.folders.insert("/work");
    files.folders.insert("/opt/tools");
  }

  // The calls as "how words... @folder [user]".
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& c : processes.calls) {
      std::string line = c.how;
      for (const auto& w : c.words) line += " " + w;
      if (!c.folder.empty()) line += " @" + c.folder;
      if (!c.user.empty()) line += " as " + c.user;
      out.push_back(line);
    }
    return out;
  }

  std::string encrypted(const std::string& password) {
    return encryptText(password, kDefaultCipherKey).text;
  }

  platform::sim::SimFiles files;
  platform::sim::SimProcesses processes{desk.windows, desk.clock};
  ProgramSteps steps{
      ProgramStepServices{processes, desk.windows, desk.clock, files, variables, &substituter, {}}};
};

TEST(ProgramSteps, LaunchTakesTheWayTheFieldsSay) {
  struct Case {
    const char* parameter;
    std::vector<std::string> programs;  // that exist
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // One field: the words, else the whole text as one file in its folder.
      {"xclock -update 1", {"xclock"}, {"launch xclock -update 1"}},
      {"\"/opt/my tools/run\" a", {"/opt/my tools/run"}, {"launch /opt/my tools/run a"}},
      {"/opt/tools/doc.txt",
       {},
       {"launch /opt/tools/doc.txt", "launch /opt/tools/doc.txt @/opt/tools"}},
      // A comma in a field is written "!COMMA!" and splits nothing.
      {"echo a!COMMA!b", {"echo"}, {"launch echo a,b"}},
      // No working folder: the words first, then the file in its folder.
      {"xclock,x,", {"xclock"}, {"launch xclock"}},
      {"C:\\tools\\run.exe,N,", {}, {"launch C:/tools/run.exe", "launch C:/tools/run.exe"}},
      // With a working folder: the file first, then the words, both there.
      {"xclock -update 1,r,/work",
       {"xclock"},
       {"launch xclock -update 1 @/work", "launch xclock -update 1 @/work"}},
      {"xclock,x,/work", {"xclock"}, {"launch xclock @/work"}},
      // "e": the words alone with a folder, the file alone without one.
      {"xclock,e,/work", {}, {"launch xclock @/work"}},
      {"xclock,e,", {}, {"launch xclock"}},
      // A letter the step does not know: as with one field, the folder unused.
      {"xclock,q,/work", {}, {"launch xclock", "launch xclock"}},
      {"xclock,,/work", {"xclock"}, {"launch xclock"}},
      // A user without a password (or the other way round) is no other user.
      {"xclock,r,,alice,", {"xclock"}, {"launch xclock"}},
      // Nothing to start.
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    ProgramRig rig;
    rig.processes.programs.insert(c.programs.begin(), c.programs.end());
    rig.run("起　動", sj(c.parameter));
    EXPECT_EQ(rig.calls(), c.expected);
    EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"hold", "release"}));
    EXPECT_TRUE(rig.player.log.empty()) << "a launch leaves no trace";
  }
}

TEST(ProgramSteps, ExistingFileIsOpenedWhenItIsNoProgram) {
  ProgramRig rig;
  rig.files.content["/work/notes.txt"] = "x";
  rig.processes.openable.insert("/work/notes.txt");
  rig.run("起　動", sj("/work/notes.txt"));
  EXPECT_EQ(rig.calls(),
            (std::vector<std::string>{"launch /work/notes.txt", "open /work/notes.txt @/work"}));
}

TEST(ProgramSteps, FirstWindowGetsTheShowSizeOnceItAppears) {
  struct Case {
    const char* letter;
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases = {
      {"x", {"maximize"}}, {"X", {"maximize"}}, {"n", {"minimize"}}, {"r", {}}, {"e", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    ProgramRig rig;
    rig.processes.programs.insert("xclock");
    rig.processes.windowAfter["xclock"] = 1500ms;
    const WindowId bystander = rig.desk.windows.add("other", "Other");
    rig.desk.windows.find(bystander)->pid = 77;
    const auto before = rig.desk.clock.monotonicNow();
    rig.run("起　動", sj(std::string("xclock,") + c.letter + ","));
    std::vector<std::string> requests;
    for (const auto& r : rig.desk.windows.requests) {
      EXPECT_NE(r.id, bystander);
      requests.push_back(r.action);
    }
    EXPECT_EQ(requests, c.requests);
    if (!c.requests.empty()) {
      EXPECT_GE(rig.desk.clock.monotonicNow() - before, 1500ms);
      EXPECT_LT(rig.desk.clock.monotonicNow() - before, 2000ms) << "waited on after the window";
    }
  }
}

TEST(ProgramSteps, WindowOfAProgramStartedInBetweenCountsAndTheWaitIsBounded) {
  ProgramRig rig;
  rig.processes.programs.insert("wrapper");
  rig.run("起　動", sj("wrapper,x,"));  // shows no window of its own
  EXPECT_EQ(rig.desk.clock.monotonicNow(), 10000ms) << "the wait ends at its bound";

  // A window of a program the started one started (pid 1001, parent 1000).
  ProgramRig nested;
  nested.processes.programs.insert("wrapper");
  nested.processes.parents[1001] = 1000;
  const WindowId child = nested.desk.windows.add("child", "Child");
  nested.desk.windows.find(child)->pid = 1001;
  nested.run("起　動", sj("wrapper,n,"));
  EXPECT_EQ(nested.desk.windows.requested("minimize"), std::vector<WindowId>{child});

  // A program that ends is not waited for.
  ProgramRig ended;
  ended.processes.programs.insert("wrapper");
  ended.processes.ended.insert(1000);
  ended.run("起　動", sj("wrapper,x,"));
  EXPECT_LT(ended.desk.clock.monotonicNow(), 200ms);
}

TEST(ProgramSteps, AnotherUserGetsTheDecryptedPasswordWhichIsWipedAfterwards) {
  ProgramRig rig;
  rig.processes.programs.insert("xclock");
  rig.processes.passwords["bob"] = "s3cret pass";
  rig.run("起　動",
          sj("xclock -digital,x,/home/bob,bob," + rig.encrypted("s3cret pass") + ",OTHERDOMAIN"));
  ASSERT_EQ(rig.processes.calls.size(), 1u);
  const auto& call = rig.processes.calls[0];
  EXPECT_EQ(call.how, "user");
  EXPECT_EQ(call.words, (Words{"xclock", "-digital"}));
  EXPECT_EQ(call.folder, "/home/bob");
  EXPECT_EQ(call.user, "bob");
  EXPECT_EQ(call.password, "s3cret pass");
  EXPECT_EQ(rig.processes.wipedPasswords, (Words{std::string(11, '\0')}));
  for (const auto& line : rig.player.log) EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

TEST(ProgramSteps, PasswordThatCannotBeDecryptedStartsTheCommandAsOurselves) {
  for (const char* password : {"not base64!", "QUJD"}) {  // malformed; too short
    SCOPED_TRACE(password);
    ProgramRig rig;
    rig.processes.programs.insert("xclock");
    rig.run("起　動", sj(std::string("xclock -digital,x,,bob,") + password));
    EXPECT_EQ(rig.calls(), (std::vector<std::string>{"launch xclock -digital"}));
  }
  // Four fields are not enough for another user.
  ProgramRig four;
  four.processes.programs.insert("xclock");
  four.run("起　動", sj("xclock,x,,bob"));
  EXPECT_EQ(four.calls(), (std::vector<std::string>{"launch xclock"}));
}

TEST(ProgramSteps, OpenSetsItsCodes) {
  struct Case {
    const char* parameter;
    const char* code;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"/work/notes.txt", "SUCCESS_HIRAKU", {"open /work/notes.txt"}},
      {"/work/notes.txt,--line 3,x", "SUCCESS_HIRAKU", {"open /work/notes.txt --line 3"}},
      {"\\work\\notes.txt", "SUCCESS_HIRAKU", {"open /work/notes.txt"}},
      {"/work", "SUCCESS_HIRAKU", {"open /work"}},
      {"https://example.org/", "SUCCESS_HIRAKU", {"open https://example.org/"}},
      {"/work/no handler.xyz", "ERROR_HIRAKU_EXECUTE", {"open /work/no handler.xyz"}},
      {"/work/missing.txt", "ERROR_HIRAKU_EXISTS", {}},
      {"C:\\missing.txt", "ERROR_HIRAKU_EXISTS", {}},
      {"", "ERROR_HIRAKU_EXISTS", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    ProgramRig rig;
    rig.files.content["/work/notes.txt"] = "x";
    rig.files.content["/work/no handler.xyz"] = "x";
    rig.processes.openable = {"/work/notes.txt", "/work", "https://example.org/"};
    rig.variables.setErrorCode("BEFORE");
    rig.run("開　く", sj(c.parameter));
    EXPECT_EQ(rig.variable("!ERROR_CODE!"), c.code);
    EXPECT_EQ(rig.calls(), c.calls);
    // Paused around the opening only.
    EXPECT_EQ(rig.player.holds, c.calls.empty() ? 0 : 1);
    EXPECT_EQ(rig.player.releases, rig.player.holds);
  }
}

TEST(ProgramSteps, OpenedDocumentsWindowGetsTheShowSize) {
  ProgramRig rig;
  rig.files.content["/work/notes.txt"] = "x";
  rig.processes.openable.insert("/work/notes.txt");
  rig.processes.windowAfter["/work/notes.txt"] = 300ms;
  rig.run("開　く", sj("/work/notes.txt,,x"));
  ASSERT_EQ(rig.desk.windows.requested("maximize").size(), 1u);
}

}  // namespace
}  // namespace quillon::ops::testing
