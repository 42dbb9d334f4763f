#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace quillon::platform {

// One hive of the file-backed registry in memory, and its text form:
//
//   ; Quillon Tessaly registry hive, format 1
//   [Software\Quillon Tessaly\Form]
//   Left=sz:120
//   Count=dword:0000002a
//   Bits=hex:01ab
//
// A line "[path]" starts a key (names joined with "\"); the lines after it
// are its values, "name=type:data" with the types "sz" (string), "dword"
// (eight hex digits) and "hex" (binary, two hex digits a byte). Values before
// the first key line belong to the root. Every key is written, empty ones
// too, parents before children.
//
// Escapes: "%XX" stands for the byte with hex value XX. Names escape bytes
// below 0x20, 0x7F, "%", "=", "[", "]", ";" and "\"; string data escapes
// bytes below 0x20, 0x7F and "%". Other bytes stay as they are, so CP932 text
// stays readable (a trail byte 5C of "ソ" inside a name is escaped like any
// backslash, and splitting a key path never cuts a character).
//
// Lines starting with ";" and lines that are not understood are kept with the
// key they follow and written back after its values. The file is written with
// LF line ends; CR LF is accepted.

// The names of a key path given as text: split at backslashes that are not
// the trail byte of a double-byte character, empty names dropped.
std::vector<std::string> splitKeyPath(std::string_view path);

struct HiveKey {
  std::string name;
  std::vector<std::pair<std::string, RegistryValue>> values;
  std::vector<HiveKey> subkeys;
  std::vector<std::string> keptLines;

  // The key at `path` below this one; nullptr when missing.
  HiveKey* find(const std::vector<std::string>& path);
  const HiveKey* find(const std::vector<std::string>& path) const;
  // The key at `path`, created with its missing parents.
  HiveKey& make(const std::vector<std::string>& path);
  const RegistryValue* value(std::string_view valueName) const;
  // Replaces the value of that name or appends it.
  void setValue(std::string_view valueName, const RegistryValue& value);
  bool removeValue(std::string_view valueName);
  bool removeSubkey(std::string_view subkeyName);
};

HiveKey parseHive(std::string_view text);
std::string formatHive(const HiveKey& root);

}  // namespace quillon::platform
