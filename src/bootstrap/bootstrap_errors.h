#pragma once
#include <stdexcept>

namespace quillon::bootstrap {

// The settings file could not be read or written.
class SettingsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A folder the settings name cannot be found or written in the settings'
// code page (CP932).
class FolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillon::bootstrap
