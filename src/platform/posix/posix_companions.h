#pragma once
// The companion programs in a folder (the program folder), started through the
// program's own process starter: they outlive the step that started them,
// inherit none of our descriptors and are reaped when they end.
#include <string>
#include <vector>

#include "platform/processes.h"
#include "platform/system_devices.h"

namespace quillon::platform {

class PosixCompanions : public Companions {
 public:
  PosixCompanions(std::string folder, Processes& processes)
      : folder_(std::move(folder)), processes_(processes) {}
  bool exists(const std::string& name) override;
  bool start(const std::string& name, const std::vector<std::string>& arguments) override;

 private:
  std::string folder_;
  Processes& processes_;
};

}  // namespace quillon::platform
