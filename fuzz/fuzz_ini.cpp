// An INI text: read, written, edited. A key set reads back as given, in the
// document and after a write and a read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/ini_document.h"

using quillon::platform::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::parse(text);
  const std::string written = doc.text();
  FUZZ_CHECK(IniDocument::parse(written).text() == written);

  const auto sections = doc.sections();
  for (const std::string& section : sections) {
    for (const std::string& key : doc.keys(section)) FUZZ_CHECK(doc.value(section, key));
  }

  // The edits use names found in the text and a value cut from its end.
  const std::string section = sections.empty() ? "S" : sections.front();
  const auto keys = doc.keys(section);
  const std::string key = keys.empty() ? "k" : keys.back();
  const std::string value(text.substr(text.size() - std::min<std::size_t>(text.size(), 12)));
  if (doc.set(section, key, value)) {
    FUZZ_CHECK(doc.value(section, key) == value);
    FUZZ_CHECK(IniDocument::parse(doc.text()).value(section, key) == value);
    FUZZ_CHECK(doc.removeKey(section, key));
  }
  doc.removeSection(section);
  return 0;
}
