// Kelvane: prepares the shared data folders and seeds the settings file the
// main program reads. It takes no arguments and prints only when it fails;
// it always ends with exit code 0, as its callers (installers) expect.

#include <exception>
#include <iostream>

#include "bootstrap/error_line.h"
#include "bootstrap/seed_settings.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_system.h"

int main() {
  try {
    quillon::platform::PosixSystem system;
    quillon::platform::PosixFiles files;
    quillon::bootstrap::seedSettings(system, files);
  } catch (...) {
    std::cout << quillon::bootstrap::errorLine(std::current_exception()) << "\n";
  }
  return 0;
}
