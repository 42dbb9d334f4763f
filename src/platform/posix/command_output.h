#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillon::platform {

struct CommandOutput {
  bool exited0 = false;
  std::string output;
};

// Runs the words (the program looked up in PATH without a "/") with standard
// output read back, standard input and errors on /dev/null, for at most
// `limit`; ended when it takes longer. `pump` runs between reads and may be
// empty; `environment` replaces this process's environment when given.
CommandOutput runAndRead(const std::vector<std::string>& words, std::chrono::milliseconds limit,
                         const std::function<void()>& pump = {},
                         const std::vector<std::string>* environment = nullptr);

}  // namespace quillon::platform
