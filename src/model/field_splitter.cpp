#include "model/field_splitter.h"

#include "platform/cp932.h"

namespace quillon::model {

TDiv::TDiv(std::string_view text, char separator, int mode, FieldExpander* expander)
    : fields_(std::make_shared<TArrStr>()) {
  TArrStr& fields = *fields_;
  fields.reserve(8);
  if (mode == kRaw) expander = nullptr;

  // The separators in use (',' and ';') are never the second byte of a
  // double-byte character; for any other separator that could be, the scan
  // steps over whole characters so it never cuts one.
  const bool separatorCanBeTrail = cp932::isTrailByte(static_cast<unsigned char>(separator));

  auto addField = [&](std::string_view field) {
    if (!expander) {
      fields.emplace_back(field);
    } else if (static_cast<int>(fields.size()) == mode) {
      fields.push_back(expander->guardedExpansion(field));
    } else {
      fields.push_back(expander->fullExpansion(field));
    }
  };

  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  while (true) {
    if (i == size || data[i] == '\0') {
      addField(text.substr(start, i - start));
      break;
    }
    if (data[i] == separator) {
      addField(text.substr(start, i - start));
      start = ++i;
      continue;
    }
    i += separatorCanBeTrail ? cp932::charLength(text, i) : 1;
  }
}

}  // namespace quillon::model
