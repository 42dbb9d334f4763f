#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/ini_document.h"

namespace quillon::platform {

// INI files with the semantics of the Windows profile functions: a missing
// file, section or key reads as the default, the first write creates the
// file, and every call reads the file anew, so it sees what others wrote.
// Paths are native; sections, keys and values are CP932 byte strings (rules in
// ini_document.h). Writes go through Files::writeAtomically and keep the rest
// of the file as it was; a write that changes nothing leaves the file alone.
//
// Unlike the Windows functions, a file that exists but cannot be read is
// never written: replacing it would lose everything it holds.
class Profile {
 public:
  explicit Profile(Files& files) : files_(files) {}

  // The file's lines; an empty document when the file is missing; an error
  // when it exists but cannot be read.
  FileResult<IniDocument> load(const std::string& path);
  std::optional<FileError> save(const std::string& path, const IniDocument& document);

  std::string readString(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback);
  // A decimal integer with an optional sign, blanks around it allowed;
  // anything else, or a number out of range, gives `fallback`.
  int readInt(const std::string& path, std::string_view section, std::string_view key,
              int fallback);
  // readInt(...) != 0, so "1" and "0" as the settings store booleans.
  bool readBool(const std::string& path, std::string_view section, std::string_view key,
                bool fallback);
  std::vector<std::string> sections(const std::string& path);
  std::vector<std::string> keys(const std::string& path, std::string_view section);

  std::optional<FileError> writeString(const std::string& path, std::string_view section,
                                       std::string_view key, std::string_view value);
  // Removing what is not there succeeds and creates no file.
  std::optional<FileError> deleteKey(const std::string& path, std::string_view section,
                                     std::string_view key);
  std::optional<FileError> deleteSection(const std::string& path, std::string_view section);

 private:
  Files& files_;
};

}  // namespace quillon::platform
