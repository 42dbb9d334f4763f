#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace quillon::platform {

struct PosixProcessesOptions {
  std::string su = "su";            // switches to another user
  std::string opener = "xdg-open";  // opens a file with its associated program
  // How long the opener has to say that it found nothing to open a file
  // with; one still running then is running the program it found.
  std::chrono::milliseconds openerVerdict{2000};
  // How long the user switch has to ask for the password.
  std::chrono::milliseconds passwordPrompt{10000};
};

// posix_spawn, with no shell between the step and the program. A thread of
// its own reaps every child as it ends, and drains the pseudo-terminal of a
// user switch for as long as it runs.
class PosixProcesses : public Processes {
 public:
  explicit PosixProcesses(PosixProcessesOptions options = {});
  ~PosixProcesses() override;
  PosixProcesses(const PosixProcesses&) = delete;
  PosixProcesses& operator=(const PosixProcesses&) = delete;

  Started launch(const std::vector<std::string>& words, const std::string& folder) override;
  Opened open(const std::string& target, const std::vector<std::string>& arguments,
              const std::string& folder) override;
  // `su --login` on a pseudo-terminal of its own, which gets the password
  // once su asks for it. DISPLAY and XAUTHORITY are kept for the program's
  // windows; whether the user may use the display is the display's affair.
  Started launchAsUser(const std::vector<std::string>& words, const std::string& folder,
                       const std::string& user, std::string& password) override;
  bool startedBy(int pid, int root) override;
  bool running(int pid) override;

 private:
  class Reaper;
  PosixProcessesOptions options_;
  std::unique_ptr<Reaper> reaper_;
};

}  // namespace quillon::platform
