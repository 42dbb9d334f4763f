#pragma once
// The companion programs in a folder (the program folder), started detached:
// they outlive the step that started them and are never left as zombies.
#include <string>
#include <vector>

#include "platform/system_devices.h"

namespace quillon::platform {

class PosixCompanions : public Companions {
 public:
  explicit PosixCompanions(std::string folder) : folder_(std::move(folder)) {}
  bool exists(const std::string& name) override;
  bool start(const std::string& name, const std::vector<std::string>& arguments) override;

 private:
  std::string folder_;
};

// Starts `program` with the arguments in a session of its own, not waiting
// for it (a grandchild of the caller, so nothing needs reaping). True when it
// was started.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace quillon::platform
