#include "platform/native_path.h"

#include <algorithm>

#include "platform/cp932.h"

namespace quillon::platform {

std::string nativePath(std::string_view cp932Path) {
  std::string path = cp932::toUtf8(cp932Path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace quillon::platform
