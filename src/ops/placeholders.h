#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/system.h"

namespace quillon::ops {

// The built-in placeholders whose values come from the system or the open
// macro (the fixed ones, line break, comma and clipboard, are the
// substituter's).
enum class Placeholder {
  Desktop,       // "!DESKTOP!"
  PubDoc,        // "!PUBDOC!"
  AppData,       // "!APPDATA!"
  Temp,          // "!TEMP!"
  MyName,        // "!MY_NAME!"
  MyPath,        // "!MY_PATH!"
  ComputerName,  // "!COMPUTER_NAME!"
  UserName,      // "!USER_NAME!"
  DomainName,    // "!DOMAIN_NAME!"
  MyDocuments,   // "!MY_DOCUMENTS!"
  Self,          // "!SELF!"
};

// Answers each placeholder's value as CP932, asking the system only when a
// value is wanted (the player's pass asks only for placeholders that occur).
class Placeholders {
 public:
  // `macroPath`: the open macro's native (UTF-8) path; empty when untitled.
  explicit Placeholders(platform::System& system, std::string macroPath = {});

  void setMacroPath(std::string macroPath) { macroPath_ = std::move(macroPath); }
  const std::string& macroPath() const { return macroPath_; }

  // The placeholder as written in parameters, "!" included.
  static std::string_view token(Placeholder placeholder);
  // Its current value; empty when the system cannot tell.
  std::string value(Placeholder placeholder);

 private:
  platform::System& system_;
  std::string macroPath_;
};

}  // namespace quillon::ops
