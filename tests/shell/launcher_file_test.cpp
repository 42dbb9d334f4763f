#include "shell/launcher_file.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace quillon::shell {
namespace {

// The tree as "caption[children]" text, for short comparisons.
std::string shape(const std::vector<LauncherEntry>& entries) {
  std::string out;
  for (const auto& e : entries) {
    if (!out.empty()) out += ",";
    out += e.text;
    if (!e.children.empty()) out += "[" + shape(e.children) + "]";
  }
  return out;
}

TEST(LauncherFileTest, SplitRule) {
  struct Case {
    const char* text;
    const char* caption;
    const char* path;
    std::size_t fields;
  };
  for (const Case& c : {Case{"Daily", "Daily", "", 1}, Case{"", "", "", 1},
                        Case{"a;b;c", "a", "b", 3}, Case{"A;C:\\m\\a.stv", "A", "C:\\m\\a.stv", 2},
                        Case{";x", "", "x", 2}, Case{"name;", "name", "", 2}}) {
    EXPECT_EQ(splitLauncherText(c.text).size(), c.fields) << c.text;
    EXPECT_EQ(launcherCaption(c.text), c.caption) << c.text;
    EXPECT_EQ(launcherPath(c.text), c.path) << c.text;
  }
}

TEST(LauncherFileTest, NestedEntriesReadAndWriteBack) {
  const std::string file = "Daily\r\n\tA;C:\\m\\a.stv\r\n\tB;C:\\m\\b.stv\r\nOnce;C:\\m\\c.stv\r\n";
  const auto entries = parseLauncherFile(file);
  EXPECT_EQ(shape(entries), "Daily[A;C:\\m\\a.stv,B;C:\\m\\b.stv],Once;C:\\m\\c.stv");
  EXPECT_EQ(writeLauncherFile(entries), file);

  const std::string deep = "a\r\n\tb\r\n\t\tc\r\n\t\t\td\r\n\te\r\nf\r\n\tg\r\n";
  EXPECT_EQ(shape(parseLauncherFile(deep)), "a[b[c[d]],e],f[g]");
  EXPECT_EQ(writeLauncherFile(parseLauncherFile(deep)), deep);
  // LF alone and a missing last line end read the same.
  EXPECT_EQ(shape(parseLauncherFile("a\n\tb")), "a[b]");
  EXPECT_EQ(writeLauncherFile({}), "");
  EXPECT_TRUE(parseLauncherFile("").empty());
}

TEST(LauncherFileTest, JapaneseNamesRoundTripAsCp932) {
  // "表" and "ソ" end in 0x5C, the byte of a backslash; no CP932 trail byte
  // is a TAB or a ";", so depth and fields are cut on whole characters.
  const std::string file = cp932::fromUtf8(
      "毎日の仕事\r\n"
      "\t朝の表;C:\\ﾏｸﾛ\\朝の表.stv\r\n"
      "\t\tソフト起動;/home/利用者/ソフト.stv\r\n"
      "\t夜の処理\r\n"
      "一回だけ;D:\\表示\\一回.stv\r\n");
  const auto entries = parseLauncherFile(file);
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries[0].children.size(), 2u);
  const LauncherEntry& deep = entries[0].children[0].children.at(0);
  EXPECT_EQ(cp932::toUtf8(launcherCaption(deep.text)), "ソフト起動");
  EXPECT_EQ(cp932::toUtf8(launcherPath(deep.text)), "/home/利用者/ソフト.stv");
  EXPECT_EQ(cp932::toUtf8(launcherCaption(entries[0].children[0].text)), "朝の表");
  EXPECT_EQ(cp932::toUtf8(launcherPath(entries[1].text)), "D:\\表示\\一回.stv");
  EXPECT_TRUE(entries[0].children[1].children.empty());
  EXPECT_EQ(writeLauncherFile(entries), file);
}

TEST(LauncherFileTest, MalformedIndentationStillGivesAMenu) {
  // Indented first line: nothing to nest under, so it is a top entry.
  EXPECT_EQ(shape(parseLauncherFile("\tx\r\ny\r\n")), "x,y");
  // Two levels deeper nests under the entry before it.
  EXPECT_EQ(shape(parseLauncherFile("a\r\n\t\tb\r\n\tc\r\nd\r\n")), "a[b,c],d");
}

}  // namespace
}  // namespace quillon::shell
