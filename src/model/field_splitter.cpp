#include "model/field_splitter.h"

#include "platform/cp932.h"

namespace quillon::model {
namespace {

constexpr bool isTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

TDiv::TDiv(std::string_view text, char separator, int mode, FieldExpander* expander)
    : fields_(std::make_shared<TArrStr>()) {
  TArrStr& fields = *fields_;
  fields.reserve(8);
  if (mode == kRaw) expander = nullptr;

  // The separators in use (',' and ';') are never the second byte of a
  // double-byte character; for any other separator that could be, the scan
  // steps over whole characters so it never cuts one.
  const bool separatorCanBeTrail = isTrailByte(static_cast<unsigned char>(separator));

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
    if (separatorCanBeTrail && i + 1 < size &&
        cp932::isLeadByte(static_cast<unsigned char>(data[i])) &&
        isTrailByte(static_cast<unsigned char>(data[i + 1]))) {
      i += 2;
    } else {
      ++i;
    }
  }
}

}  // namespace quillon::model
