#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

// The text of an INI file, edited line by line so that comments, blank lines,
// lines it does not understand and the order of everything survive a write.
//
// A section starts at a line "[name]"; a key line is "name=value" inside a
// section; a line starting with ";" is a comment. Names are compared without
// regard to case (name_compare.h) and without their surrounding blanks. When a
// section or a key occurs twice, the first one counts. Values are byte
// strings (CP932) taken from after the first "=", so they may hold "=" and
// ";"; blanks around them are dropped and one pair of enclosing quotes ('' or
// "") is removed, as the Windows profile functions do.
class IniDocument {
 public:
  IniDocument() = default;
  // Lines may end with CR LF, LF or CR.
  static IniDocument parse(std::string_view text);
  // Every line ends with CR LF.
  std::string text() const;

  // The value, or nullopt when the section or the key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Section names in file order, each once.
  std::vector<std::string> sections() const;
  // Key names of the section in file order, each once.
  std::vector<std::string> keys(std::string_view section) const;

  // Replaces the key's value, or adds the key after the last key of its
  // section, or adds the section at the end. A value with blanks at either
  // end or enclosed in quotes is written in quotes, so it reads back as
  // given. False, and nothing changed, when the line could not be read back
  // as written: an empty name, a line break anywhere, "=" in the key or a key
  // starting with "[" or ";", "]" in the section name.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key in its section; false when it was missing.
  bool removeKey(std::string_view section, std::string_view key);
  // Removes every occurrence of the section with its lines; false when missing.
  bool removeSection(std::string_view section);

  // True when an edit changed the text since it was parsed.
  bool changed() const { return changed_; }

 private:
  struct Range {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // one past the section's last line
  };
  std::optional<Range> findSection(std::string_view name) const;
  std::optional<std::size_t> findKey(const Range& section, std::string_view key) const;

  std::vector<std::string> lines_;
  bool changed_ = false;
};

}  // namespace quillon::platform
