#include "ops/cp932_match.h"

#include <utility>

#include "platform/cp932.h"

namespace quillon::ops::cp932_match {
namespace {

constexpr std::size_t npos = std::string_view::npos;

using cp932::charLength;
using cp932::isTrailByte;

constexpr unsigned char foldAscii(unsigned char b) {
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// A needle whose last byte is an unpaired lead byte would match the first
// half of a double-byte character in the text.
bool endsInLoneLead(std::string_view needle) {
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < needle.size()) {
    last = i;
    i += charLength(needle, i);
  }
  return last + 1 == needle.size() && cp932::isLeadByte(static_cast<unsigned char>(needle[last]));
}

bool endsOnBoundary(std::string_view text, std::size_t end, bool needleEndsInLoneLead) {
  return !needleEndsInLoneLead || end >= text.size() ||
         !isTrailByte(static_cast<unsigned char>(text[end]));
}

// Does `needle` match at `pos` (a character boundary)? Letters fold; the
// bytes of double-byte characters compare exactly, and since a lead byte is
// never a letter the text pairs its bytes the same way the needle does.
bool matchesIgnoreCaseAt(std::string_view text, std::size_t pos, std::string_view needle) {
  if (text.size() - pos < needle.size()) return false;
  std::size_t i = 0;
  while (i < needle.size()) {
    const std::size_t len = charLength(needle, i);
    if (len == 2) {
      if (text[pos + i] != needle[i] || text[pos + i + 1] != needle[i + 1]) return false;
    } else if (foldAscii(static_cast<unsigned char>(text[pos + i])) !=
               foldAscii(static_cast<unsigned char>(needle[i]))) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

std::size_t find(std::string_view text, std::string_view needle) {
  if (needle.empty()) return npos;
  // A first byte that cannot be a trail byte can only start a character, so
  // the plain byte search needs no walk ("$", "%" and "!" names).
  const bool mayStartInside = isTrailByte(static_cast<unsigned char>(needle.front()));
  const bool loneLead = endsInLoneLead(needle);
  std::size_t boundary = 0;
  for (std::size_t pos = text.find(needle); pos != npos; pos = text.find(needle, pos + 1)) {
    if (mayStartInside) {
      while (boundary < pos) boundary += charLength(text, boundary);
      if (boundary != pos) continue;
    }
    if (endsOnBoundary(text, pos + needle.size(), loneLead)) return pos;
  }
  return npos;
}

std::size_t findIgnoreCase(std::string_view text, std::string_view needle) {
  if (needle.empty()) return npos;
  const bool loneLead = endsInLoneLead(needle);
  for (std::size_t pos = 0; pos + needle.size() <= text.size(); pos += charLength(text, pos)) {
    if (matchesIgnoreCaseAt(text, pos, needle) &&
        endsOnBoundary(text, pos + needle.size(), loneLead)) {
      return pos;
    }
  }
  return npos;
}

std::size_t replaceAllIgnoreCase(std::string& text, std::string_view needle, std::string_view value,
                                 std::size_t maxSize) {
  std::size_t pos = findIgnoreCase(text, needle);
  if (pos == npos) return 0;
  const bool loneLead = endsInLoneLead(needle);
  std::string out;
  out.reserve(text.size() + value.size());
  out.append(text, 0, pos);
  std::size_t count = 0;
  while (pos < text.size()) {
    if (matchesIgnoreCaseAt(text, pos, needle) &&
        endsOnBoundary(text, pos + needle.size(), loneLead)) {
      if (value.size() > needle.size() &&
          out.size() + value.size() + (text.size() - pos - needle.size()) > maxSize) {
        out.append(text, pos, text.npos);
        break;
      }
      out.append(value);
      pos += needle.size();
      ++count;
    } else {
      const std::size_t len = charLength(text, pos);
      out.append(text, pos, len);
      pos += len;
    }
  }
  text = std::move(out);
  return count;
}

}  // namespace quillon::ops::cp932_match
