// The dial-up steps in the real Stavo, against the nmcli stand-in first on
// its PATH (NetworkManager cannot run here): an unattended macro dials, waits
// for the connection with a condition, and the close of the program hangs up
// what it dialled, leaving the machine's own network alone.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/nmcli_stand_in.h"
// After the core's headers: brings in Xlib.
#include "support/stavo_process.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

std::string step(const char* kindTag, const std::string& parameter, char condition = 0) {
  model::StepColumns s = stepColumns(kindTag, parameter);
  if (condition) {
    s.conditionFlag = 1;
    s.conditionCode = condition;
    s.timeout = 20;
  }
  return model::buildLine(s, ListKind::Begin);
}

TEST(DialUpProcess, UnattendedRunDialsWaitsAndHangsUpAtClose) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  const std::string dir = makeStavoFolders("quillon-dialup");
  ASSERT_FALSE(dir.empty());
  test_support::NmcliStandIn nmcli;
  nmcli.setActive("Wired connection 1:e1:802-3-ethernet:activated\n");
  nmcli.addProfile("プロバイダ 1", "プロバイダ 1:g1:gsm:activated");
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  const std::string marker = dir + "/connected.txt";
  doc.begin = {step("Ｄ接続", "プロバイダ 1,2"),
               // Runs once the connection is up.
               step("Ｆ新規", marker, 'I')};
  const std::string macro = dir + "/dial.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);

  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro},
              stavoEnvironment(dir, {"PATH=" + nmcli.path()}));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(stavo.exits(60000ms)) << nmcli.calls();
  EXPECT_TRUE(fs::exists(marker)) << nmcli.calls();
  // The step ran because the condition saw the connection, not after a time-out.
  const std::string log = logText(dir);
  EXPECT_EQ(log.find("ERROR_TIMEOUT"), std::string::npos) << log;
  const std::string calls = nmcli.calls();
  const auto up = calls.find("[connection][up][id][プロバイダ 1]\n");
  const auto down = calls.find("[connection][down][uuid][g1]\n");
  ASSERT_NE(up, std::string::npos) << calls;
  ASSERT_NE(down, std::string::npos) << calls;
  EXPECT_LT(up, down);
  EXPECT_EQ(calls.find("e1"), std::string::npos) << calls;
  EXPECT_EQ(nmcli.active(), "Wired connection 1:e1:802-3-ethernet:activated\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::desktop_test
