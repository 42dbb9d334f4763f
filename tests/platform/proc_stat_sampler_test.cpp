#include "platform/posix/proc_stat_sampler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace quillon::platform {
namespace {

constexpr char kStat[] =
    "cpu  500 0 500 9000 0 0 0 0 0 0\n"
    "cpu0 100 0 100 1800 0 0 0 0 0 0\n"
    "cpu1 400 0 400 7200 0 0 0 0 0 0\n"
    "intr 12345\n";

TEST(ProcStatSamplerTest, ReadsEachProcessorAndNotTheSum) {
  const auto cpus = parseProcStat(kStat);
  ASSERT_TRUE(cpus);
  ASSERT_EQ(cpus->size(), 2u);
  EXPECT_EQ((*cpus)[0].total, 2000u);
  EXPECT_EQ((*cpus)[0].idle, 1800u);
  // I/O wait counts as idle; old kernels stop after idle.
  const auto io = parseProcStat("cpu0 10 0 10 70 10 0 0 0\ncpu1 1 2 3 4\n");
  ASSERT_TRUE(io);
  EXPECT_EQ((*io)[0].idle, 80u);
  EXPECT_EQ((*io)[0].total, 100u);
  EXPECT_EQ((*io)[1].total, 10u);
  EXPECT_FALSE(parseProcStat("cpu 1 2 3 4\nintr 5\n"));
  EXPECT_FALSE(parseProcStat(""));
}

TEST(ProcStatSamplerTest, UsageIsBetweenTheTwoLatestSamples) {
  char name[] = "/tmp/quillon-stat-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  const auto write = [&](const std::string& text) { std::ofstream(name) << text; };
  ProcStatSampler sampler(name);
  EXPECT_FALSE(sampler.usage(0));  // no sample yet

  write(kStat);
  EXPECT_FALSE(sampler.collect());
  EXPECT_DOUBLE_EQ(*sampler.usage(0), 0.1);  // the first one: since boot
  // cpu0: 300 busy, 100 idle more; cpu1: nothing passed.
  write("cpu0 250 0 250 1900 0 0 0 0\ncpu1 400 0 400 7200 0 0 0 0\n");
  EXPECT_FALSE(sampler.collect());
  EXPECT_DOUBLE_EQ(*sampler.usage(0), 0.75);
  EXPECT_DOUBLE_EQ(*sampler.usage(1), 0.0);
  EXPECT_FALSE(sampler.usage(2));
  EXPECT_FALSE(sampler.usage(-1));

  // A failed read keeps the samples.
  write("garbage\n");
  EXPECT_EQ(sampler.collect(), std::string(kCpuReadFailed));
  EXPECT_DOUBLE_EQ(*sampler.usage(0), 0.75);
  unlink(name);
  EXPECT_EQ(sampler.collect(), std::string(kCpuReadFailed));
}

TEST(ProcStatSamplerTest, RealCountersGiveAFraction) {
  ProcStatSampler sampler;
  ASSERT_FALSE(sampler.collect());
  ASSERT_FALSE(sampler.collect());
  const auto usage = sampler.usage(0);
  ASSERT_TRUE(usage);
  EXPECT_GE(*usage, 0.0);
  EXPECT_LE(*usage, 1.0);
}

}  // namespace
}  // namespace quillon::platform
