#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sim/sim_system.h"
#include "platform/sim/sim_windows.h"

namespace quillon::shell {
namespace {

using Outcome = InstanceLock::Outcome;

class InstanceGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-lock-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    lockFile = (folder / "TessalyquordenMutex.lock").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  std::string lockFile;
  platform::sim::SimWindows windows;
};

TEST_F(InstanceGuard, SecondLockFailsWhileTheFirstHoldsAndSucceedsAfter) {
  Outcome outcome;
  auto first = InstanceLock::tryAcquire(lockFile, &outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(outcome, Outcome::Acquired);

  EXPECT_EQ(InstanceLock::tryAcquire(lockFile, &outcome), nullptr);
  EXPECT_EQ(outcome, Outcome::HeldElsewhere);

  first.reset();
  EXPECT_NE(InstanceLock::tryAcquire(lockFile, &outcome), nullptr);
  EXPECT_EQ(outcome, Outcome::Acquired);
}

TEST_F(InstanceGuard, LinkPlantedAsTheLockFileIsNotFollowed) {
  const auto target = folder / "victim";
  std::filesystem::create_symlink(target, lockFile);
  Outcome outcome;
  EXPECT_EQ(InstanceLock::tryAcquire(lockFile, &outcome), nullptr);
  EXPECT_EQ(outcome, Outcome::Unavailable);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(InstanceGuard, SecondStartHandsOverToTheRunningWindow) {
  windows.add("memo", "TfrmEdit");
  const auto main = windows.add("a.stv - Quillon Tessaly", "TfrmStav");
  windows.windows.back().minimized = true;

  InstanceClaim first = claimInstance(true, lockFile, windows);
  EXPECT_TRUE(first.runThisInstance);
  EXPECT_NE(first.lock, nullptr);
  EXPECT_TRUE(windows.requests.empty());

  InstanceClaim second = claimInstance(true, lockFile, windows);
  EXPECT_FALSE(second.runThisInstance);
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_EQ(windows.requests,
            (std::vector<platform::sim::SimWindows::Request>{{"foreground", main}}));
  EXPECT_FALSE(windows.window(main)->minimized);
  EXPECT_EQ(windows.activeWindow(), main);

  // With the setting off every start runs and none takes the lock.
  InstanceClaim free = claimInstance(false, lockFile, windows);
  EXPECT_TRUE(free.runThisInstance);
  EXPECT_EQ(free.lock, nullptr);
}

TEST_F(InstanceGuard, LockWithoutAUsableFileRunsUnguarded) {
  InstanceClaim claim = claimInstance(true, (folder / "no/such/dir/x.lock").string(), windows);
  EXPECT_TRUE(claim.runThisInstance);
  EXPECT_EQ(claim.lock, nullptr);
}

TEST(InstanceLockFile, PrefersTheRuntimeFolder) {
  platform::sim::SimSystem system;
  system.env = {{"XDG_RUNTIME_DIR", "/run/user/1000"}};
  EXPECT_EQ(instanceLockFile(system), "/run/user/1000/TessalyquordenMutex.lock");
  system.env = {{"XDG_RUNTIME_DIR", "relative"}};
  EXPECT_EQ(instanceLockFile(system),
            "/tmp/sim/TessalyquordenMutex-" + std::to_string(::getuid()) + ".lock");
}

}  // namespace
}  // namespace quillon::shell
