#pragma once
// Modules: parts of the program built as shared objects of their own and
// loaded on first use, so the libraries they bring (libcurl and its TLS
// stack, the workbook formats' readers, ALSA, Qt Multimedia) cost nothing
// to a macro that never needs them. They live beside the program's
// executable, in the build tree as in an installed layout.
#include <string>

// A module's entry macro as the symbol name to look up.
#define QUILLON_STRINGIFY2(x) #x
#define QUILLON_STRINGIFY(x) QUILLON_STRINGIFY2(x)

namespace quillon::platform {

// The folder modules are looked for in: the running executable's own unless
// a program (a benchmark, a fuzz target built elsewhere) set another.
std::string moduleFolder();
void setModuleFolder(std::string folder);

// The address of `entry` in the module file `file` of moduleFolder(),
// loaded once and kept for the life of the process (the objects it makes
// and the libraries it loaded may outlive any one user); nullptr, with the
// reason in `error`, when the module cannot be loaded or lacks the entry.
void* moduleEntry(const char* file, const char* entry, std::string& error);

// The same, as the function type the module's header declares.
template <class Function>
Function moduleFunction(const char* file, const char* entry, std::string& error) {
  return reinterpret_cast<Function>(moduleEntry(file, entry, error));
}

}  // namespace quillon::platform
