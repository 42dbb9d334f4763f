#include "platform/posix/posix_companions.h"

#include <unistd.h>

namespace quillon::platform {

bool PosixCompanions::exists(const std::string& name) {
  return access((folder_ + "/" + name).c_str(), X_OK) == 0;
}

bool PosixCompanions::start(const std::string& name, const std::vector<std::string>& arguments) {
  if (!exists(name)) return false;
  std::vector<std::string> words{folder_ + "/" + name};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return static_cast<bool>(processes_.launch(words, {}));
}

}  // namespace quillon::platform
