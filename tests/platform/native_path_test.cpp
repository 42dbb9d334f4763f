#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace quillon::platform {
namespace {

TEST(NativePath, ConvertsSeparatorsAfterTheText) {
  struct Case {
    std::string cp932, native;
  };
  const std::vector<Case> cases = {
      {"C:\\Capture\\a.bmp", "C:/Capture/a.bmp"},
      {"/tmp/a.bmp", "/tmp/a.bmp"},
      {"\\\\server\\share", "//server/share"},
      // The trail byte of 表 and ソ is 0x5C: the characters survive.
      {cp932::sj("\\表\\ソフト.jpg"), "/表/ソフト.jpg"},
      {"", ""},
      {"a\x81", "a\xEF\xBF\xBD"},  // a lead byte without its trail byte
  };
  for (const Case& c : cases) EXPECT_EQ(nativePath(c.cp932), c.native) << c.native;
}

}  // namespace
}  // namespace quillon::platform
