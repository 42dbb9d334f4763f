#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_cpu_sampler.h"
#include "platform/system.h"

namespace quillon::platform::sim {

// Fixed machine facts for tests; every field can be changed. `calls` counts
// the questions asked, so a test can see that a value was fetched only when
// it was needed.
class SimSystem : public System {
 public:
  std::string userName() override { return count(user); }
  std::string computerName() override { return count(computer); }
  std::string domainName() override { return count(domain); }
  std::string tempFolder() override { return count(temp); }
  std::string programFolder() override { return count(program); }
  std::string specialFolder(SpecialFolder f) override { return count(folders[f]); }
  std::vector<std::pair<std::string, std::string>> environment() override {
    ++calls;
    return env;
  }
  CpuSampler& cpuSampler() override { return cpu; }
  // Recorded, never carried out.
  bool requestPower(PowerAction action) override {
    powerRequests.push_back(action);
    return true;
  }

  std::string user = "tester";
  std::string computer = "simhost";
  std::string domain = "SIMDOMAIN";
  std::string temp = "/tmp/sim";
  std::string program = "/opt/quillon/bin";
  std::map<SpecialFolder, std::string> folders = {
      {SpecialFolder::Desktop, "/home/tester/Desktop"},
      {SpecialFolder::Documents, "/home/tester/Documents"},
      {SpecialFolder::CommonDocuments, "/home/tester/.local/share"},
      {SpecialFolder::AppData, "/home/tester/.config"},
  };
  std::vector<std::pair<std::string, std::string>> env = {{"HOME", "/home/tester"},
                                                          {"LANG", "ja_JP.UTF-8"}};
  SimCpuSampler cpu;
  std::vector<PowerAction> powerRequests;
  int calls = 0;

 private:
  std::string count(const std::string& v) {
    ++calls;
    return v;
  }
};

}  // namespace quillon::platform::sim
