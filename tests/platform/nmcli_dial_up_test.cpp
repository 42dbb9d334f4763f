// The NetworkManager backend of the dial-up steps against a recording
// stand-in for nmcli put first on PATH: what it is asked (each name one
// argument, no shell), which active connections count as dial-up, and that a
// missing or hanging nmcli costs a bounded time and nothing else.
#include "platform/posix/nmcli_dial_up.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/posix_processes.h"
#include "support/eventually.h"
#include "support/nmcli_stand_in.h"

namespace quillon::platform {
namespace {

using namespace std::chrono_literals;
using State = DialUpConnection::State;

using test_support::eventually;

TEST(NmcliDialUp, ReadsTerseLines) {
  struct Case {
    std::string line;
    bool parsed;
    DialUpConnection connection = {};
  };
  const std::vector<Case> cases = {
      {"isp:1f0e:gsm:activated", true, {"isp", "1f0e", "gsm", State::Connected}},
      {"isp:1f0e:gsm:activating", true, {"isp", "1f0e", "gsm", State::Connecting}},
      {"isp:1f0e:gsm:deactivating", true, {"isp", "1f0e", "gsm", State::Disconnecting}},
      {"isp:1f0e:gsm:deactivated", true, {"isp", "1f0e", "gsm", State::Disconnected}},
      {R"(a\:b\\c 接続:u:vpn:activated)", true, {R"(a:b\c 接続)", "u", "vpn", State::Connected}},
      {"isp:1f0e:gsm", false},
      {"isp:1f0e:gsm:activated:extra", false},
      {"isp::gsm:activated", false},
      {"isp:1f0e:gsm:unknown", false},
      {"", false},
  };
  for (const Case& c : cases) {
    DialUpConnection got;
    EXPECT_EQ(parseNmcliActiveLine(c.line, got), c.parsed) << c.line;
    if (c.parsed) {
      EXPECT_EQ(got, c.connection) << c.line;
    }
  }
}

class NmcliDialUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    oldPath_ = old ? old : "";
    ::setenv("PATH", nmcli.path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

  test_support::NmcliStandIn nmcli;
  PosixProcesses processes;
  NmcliDialUp dialUp{processes};

 private:
  std::string oldPath_;
};

TEST_F(NmcliDialUpTest, ListsOnlyDialUpKindsAndDialsAndHangsUpByOneArgument) {
  nmcli.setActive(
      "Wired connection 1:e1:802-3-ethernet:activated\n"
      "lo:l1:loopback:activated\n"
      "My\\:ISP:g1:gsm:activating\n"
      "work:v1:vpn:activated\n");
  const std::vector<DialUpConnection> listed = dialUp.activeConnections();
  EXPECT_EQ(listed, (std::vector<DialUpConnection>{{"My:ISP", "g1", "gsm", State::Connecting},
                                                   {"work", "v1", "vpn", State::Connected}}));
  EXPECT_EQ(dialUp.firstConnectionConnected(), false);
  EXPECT_EQ(nmcli.calls(),
            "[-t][-e][yes][-f][NAME,UUID,TYPE,STATE][connection][show][--active]\n"
            "[-t][-e][yes][-f][NAME,UUID,TYPE,STATE][connection][show][--active]\n");

  // Hanging up waits for nmcli and leaves the others alone.
  ASSERT_TRUE(dialUp.hangUp(listed[0]));
  EXPECT_NE(nmcli.calls().find("[connection][down][uuid][g1]\n"), std::string::npos)
      << nmcli.calls();
  EXPECT_EQ(dialUp.activeConnections(),
            (std::vector<DialUpConnection>{{"work", "v1", "vpn", State::Connected}}));
  EXPECT_EQ(dialUp.firstConnectionConnected(), true);
  EXPECT_FALSE(dialUp.hangUp({"gone", "nope", "gsm", State::Connected}));

  // A name a shell would take apart reaches nmcli whole; dialling is not
  // waited for.
  const std::string name = "a b;$(touch x) 'q'";
  nmcli.addProfile(name, "a b;$(touch x) 'q':g2:pppoe:activating");
  nmcli.setActive("");
  ASSERT_TRUE(dialUp.dial(DialRequest{name, 3, "0120", "user", "secret"}));
  ASSERT_TRUE(eventually([&] { return !dialUp.activeConnections().empty(); }));
  EXPECT_NE(nmcli.calls().find("[connection][up][id][" + name + "]\n"), std::string::npos)
      << nmcli.calls();
  EXPECT_EQ(nmcli.calls().find("secret"), std::string::npos);
  EXPECT_EQ(dialUp.activeConnections()[0].kind, "pppoe");
  EXPECT_FALSE(std::filesystem::exists("x"));
}

// Polled on every tick, a kept listing answers for a while; dialling and
// hanging up ask again.
TEST_F(NmcliDialUpTest, AKeptListingAnswersUntilADialOrHangUp) {
  NmcliOptions keeping;
  keeping.listReuse = std::chrono::hours(1);
  NmcliDialUp kept(processes, keeping);
  nmcli.setActive("isp:g1:gsm:activated\n");
  nmcli.addProfile("other", "other:g2:gsm:activating");
  const auto listings = [&] {
    const std::string calls = nmcli.calls();
    std::size_t n = 0;
    for (std::size_t at = calls.find("[show]"); at != std::string::npos;
         at = calls.find("[show]", at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kept.activeConnections().size(), 1u);
  EXPECT_EQ(listings(), 1u);
  ASSERT_TRUE(kept.dial(DialRequest{"other", 0, "", "", ""}));
  ASSERT_TRUE(eventually([&] { return nmcli.active().find("other") != std::string::npos; }));
  EXPECT_EQ(kept.activeConnections().size(), 2u);
  EXPECT_EQ(listings(), 2u);
  ASSERT_TRUE(kept.hangUp(kept.activeConnections()[0]));
  EXPECT_EQ(kept.activeConnections().size(), 1u);
  EXPECT_EQ(listings(), 3u);
}

TEST_F(NmcliDialUpTest, MissingOrHangingNmcliCostsABoundedTime) {
  NmcliOptions nowhere;
  nowhere.nmcli = "/nonexistent/nmcli";
  NmcliDialUp missing{processes, nowhere};
  EXPECT_TRUE(missing.activeConnections().empty());
  DialRequest request;
  request.entry = "isp";
  EXPECT_FALSE(missing.dial(request));
  EXPECT_FALSE(missing.hangUp({"isp", "u", "gsm", State::Connected}));

  nmcli.setActive("isp:g1:gsm:activated\n");
  nmcli.makeSlow();
  NmcliOptions options;
  options.listLimit = 300ms;
  NmcliDialUp slow{processes, options};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(slow.activeConnections().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace quillon::platform
