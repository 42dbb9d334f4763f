#include "ops/file_steps_text_lines.h"

#include "platform/cp932.h"

namespace quillon::ops {

std::string lowerAscii(std::string_view cp932) {
  std::string out(cp932);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = cp932::charLength(out, i);
    if (length == 1 && out[i] >= 'A' && out[i] <= 'Z')
      out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += length;
  }
  return out;
}

}  // namespace quillon::ops
