#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace quillon::cp932 {
namespace {

// Opening a converter costs more than most conversions, so each thread keeps
// one per direction for its lifetime.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Back to the initial shift state, as after iconv_open.
  iconv_t reset() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

iconv_t converter(bool toUtf8) {
  thread_local Converter toUtf8Converter("UTF-8", "CP932");
  thread_local Converter fromUtf8Converter("CP932", "UTF-8");
  Converter& c = toUtf8 ? toUtf8Converter : fromUtf8Converter;
  return c.valid() ? c.reset() : reinterpret_cast<iconv_t>(-1);
}

// One conversion through iconv. With `replacement` empty the conversion is
// strict; otherwise each offending input character is replaced and skipped.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in,
                                   std::optional<std::string_view> replacement) {
  iconv_t cd = converter(std::string_view(to) == "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(in.size() * 3 / 2 + 4);
  char buffer[1024];
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  bool failed = false;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!replacement) {
      failed = true;
      break;
    }
    // EILSEQ or EINVAL: skip one input character (a UTF-8 sequence or a
    // CP932 pair when it looks like one) and put in the replacement.
    size_t skip = 1;
    auto b = static_cast<unsigned char>(*inPtr);
    if (std::string_view(from) == "UTF-8") {
      skip = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (skip > inLeft) skip = inLeft;
    } else {
      skip = charLength(std::string_view(inPtr, inLeft), 0);
    }
    inPtr += skip;
    inLeft -= skip;
    out.append(*replacement);
  }
  if (failed) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> toUtf8Strict(std::string_view text) {
  return convert("UTF-8", "CP932", text, std::nullopt);
}

std::optional<std::string> fromUtf8Strict(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8, std::nullopt);
}

std::string toUtf8(std::string_view text, std::string_view replacement) {
  auto r = convert("UTF-8", "CP932", text, replacement);
  return r ? *r : std::string(text);
}

std::string fromUtf8(std::string_view utf8, std::string_view replacement) {
  auto r = convert("CP932", "UTF-8", utf8, replacement);
  return r ? *r : std::string(utf8);
}

std::string sj(std::string_view utf8) {
  auto r = fromUtf8Strict(utf8);
  if (!r) throw std::invalid_argument("no CP932 form: " + std::string(utf8));
  return *r;
}

std::size_t charLength(std::string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[pos])) &&
      isTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

std::string_view truncateAtCharBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t len = charLength(text, pos);
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return text.substr(0, pos);
}

}  // namespace quillon::cp932
