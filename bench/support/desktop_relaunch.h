#pragma once
// Benchmarks that type, click or read other programs' windows run on a
// desktop of their own: unless they already run on the test desktop, they
// start themselves again inside tests/e2e/with-desktop (QUILLON_WITH_DESKTOP).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quillon::bench {

// -1 when already on the test desktop; otherwise the status to exit with
// (only on failure: on success the process is replaced). `why` completes
// "<name> ... runs on a desktop of its own".
inline int relaunchOnTestDesktop(char** argv, const char* name, const char* why) {
  const char* testDesktop = std::getenv("QUILLON_TEST_DESKTOP");
  const char* display = std::getenv("DISPLAY");
  if (testDesktop && display && std::strcmp(testDesktop, display) == 0) return -1;
  const char* harness = QUILLON_WITH_DESKTOP;
  if (access(harness, X_OK) != 0) {
    std::fprintf(stderr, "%s %sruns on a desktop of its own:\n  tests/e2e/with-desktop %s\n", name,
                 why, argv[0]);
    return 2;
  }
  std::vector<char*> args{const_cast<char*>(harness), const_cast<char*>("/proc/self/exe")};
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) args[1] = self;
  for (char** a = argv + 1; *a; ++a) args.push_back(*a);
  args.push_back(nullptr);
  execv(harness, args.data());
  std::fprintf(stderr, "%s: cannot start tests/e2e/with-desktop\n", name);
  return 2;
}

}  // namespace quillon::bench
