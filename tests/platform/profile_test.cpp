#include "platform/profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/sim/sim_files.h"

namespace quillon::platform {
namespace {

using cp932::sj;

class ProfileTest : public ::testing::Test {
 protected:
  std::string& file() { return files.content[path]; }

  const std::string path = "/data/Common/Stavo.ini";
  sim::SimFiles files;
  Profile profile{files};
};

TEST(NameCompare, FoldsOnlySingleByteLetters) {
  EXPECT_TRUE(sameName("DirStv", "dIRsTV"));
  EXPECT_TRUE(sameName(sj("設定Ａ"), sj("設定Ａ")));
  EXPECT_FALSE(sameName("Dir", "Dirs"));
  // The trail byte of "ア" (83 41) is an "A"; folding it would make "ヂ" (83 61) match.
  EXPECT_FALSE(sameName(sj("ア"), sj("ヂ")));
  // Full-width letters are distinct characters, not cases of each other.
  EXPECT_FALSE(sameName(sj("Ａ"), sj("ａ")));
}

TEST_F(ProfileTest, ReadsLikeTheWindowsProfileFunctions) {
  const std::string japanese =
      "[" + sj("設定") + "]\n" + sj("名前") + "=" + sj("値ソ表") + "\n" + sj("ア") + "=katakana\n";
  file() =
      "; comment=not a key\r\n"
      "Orphan=before any section\r\n"
      "[Form]\r\n"
      "  DirData  =  C:\\data\\  \r\n"
      "Spaced=\"  kept  \"\n"
      "Single='x'\n"
      "Formula=a=b;c ; not a comment\n"
      "Half=\"open\n"
      "no equals sign here\n"
      ";Commented=1\n"
      "First=1\n"
      "first=2\n"
      "[ Quillon ]\r"
      "DirStv=D:\\macros\\\r"
      "[form]\n"
      "Extra=in the second Form section\n" +
      japanese;
  struct Case {
    std::string section, key;
    std::optional<std::string> value;
  };
  const std::vector<Case> cases = {
      {"FORM", "dirdata", "C:\\data\\"},
      {"Form", "Spaced", "  kept  "},
      {"Form", "Single", "x"},
      {"Form", "Formula", "a=b;c ; not a comment"},
      {"Form", "Half", "\"open"},
      {"Form", "First", "1"},
      {"Form", "no equals sign here", std::nullopt},
      {"Form", ";Commented", std::nullopt},
      {"Form", "Commented", std::nullopt},
      {"Form", "Extra", std::nullopt},  // only the first section of a name counts
      {"Form", "Orphan", std::nullopt},
      {"quillon", "DIRSTV", "D:\\macros\\"},
      {" Quillon ", " DirStv ", "D:\\macros\\"},
      {sj("設定"), sj("名前"), sj("値ソ表")},
      {sj("設定"), sj("ヂ"), std::nullopt},
      {"Missing", "DirStv", std::nullopt},
  };
  const auto document = profile.load(path);
  ASSERT_TRUE(document);
  for (const auto& c : cases) {
    EXPECT_EQ(document.value->value(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(profile.readString(path, c.section, c.key, "dflt"), c.value.value_or("dflt"))
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(profile.sections(path), (std::vector<std::string>{"Form", "Quillon", sj("設定")}));
  EXPECT_EQ(profile.keys(path, "FORM"),
            (std::vector<std::string>{"DirData", "Spaced", "Single", "Formula", "Half", "First"}));
}

TEST_F(ProfileTest, ValuesRoundTripExactly) {
  const std::vector<std::string> values = {
      "plain",
      "a=b;c",
      "  blanks at both ends  ",
      "\"quoted\"",
      "'single'",
      "\"",
      "",
      "[not a section]",
      sj("表示ソフト\\全角　"),
      std::string("\x81\x5C\x81\x40", 4),  // "―" and an ideographic space
  };
  for (const auto& value : values) {
    ASSERT_EQ(profile.writeString(path, "Sec", "Key", value), std::nullopt) << value;
    EXPECT_EQ(profile.readString(path, "sec", "KEY", "dflt"), value);
  }
  EXPECT_EQ(profile.keys(path, "Sec"), std::vector<std::string>{"Key"});
}

TEST_F(ProfileTest, WritesKeepEverythingElseOfTheFile) {
  file() =
      "; settings\n"
      "\n"
      "[Form]\n"
      "  DirData = old\n"
      "Unknown line\n"
      "Other=1\n"
      "; about the next section\n"
      "\n"
      "[Quillon]\r\n"
      "TimeoutVal=1\r\n"
      "[Gone]\n"
      "A=1\n"
      "[gone]\n"
      "B=2\n";
  ASSERT_EQ(profile.writeString(path, "form", "dirdata", "new"), std::nullopt);
  ASSERT_EQ(profile.writeString(path, "Form", "DirExe", "/opt/quillon/"), std::nullopt);
  ASSERT_EQ(profile.writeString(path, "Extra", "Key", "v"), std::nullopt);
  ASSERT_EQ(profile.deleteKey(path, "QUILLON", "timeoutval"), std::nullopt);
  ASSERT_EQ(profile.deleteSection(path, "GONE"), std::nullopt);
  EXPECT_EQ(file(),
            "; settings\r\n"
            "\r\n"
            "[Form]\r\n"
            "  DirData =new\r\n"
            "Unknown line\r\n"
            "Other=1\r\n"
            "DirExe=/opt/quillon/\r\n"
            "; about the next section\r\n"
            "\r\n"
            "[Quillon]\r\n"
            "[Extra]\r\n"
            "Key=v\r\n");
}

TEST_F(ProfileTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt) {
  EXPECT_EQ(profile.readString(path, "Form", "DirData", "dflt"), "dflt");
  EXPECT_EQ(profile.readInt(path, "Form", "Left", 7), 7);
  EXPECT_TRUE(profile.sections(path).empty());
  EXPECT_EQ(profile.deleteKey(path, "Form", "DirData"), std::nullopt);
  EXPECT_EQ(profile.deleteSection(path, "Form"), std::nullopt);
  EXPECT_FALSE(files.content.contains(path));

  ASSERT_EQ(profile.writeString(path, "Form", "DirData", "/data/"), std::nullopt);
  EXPECT_EQ(file(), "[Form]\r\nDirData=/data/\r\n");
}

TEST_F(ProfileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  ASSERT_EQ(profile.writeString(path, "Form", "DirData", "/data/"), std::nullopt);
  const auto written = files.modified[path];
  ASSERT_EQ(profile.writeString(path, "FORM", "dirdata", "/data/"), std::nullopt);
  EXPECT_EQ(files.modified[path], written);
}

TEST_F(ProfileTest, ReadsIntegersOrTheDefault) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"42", 42},
      {"-7", -7},
      {"+5", 5},
      {" 12 ", 12},
      {"0", 0},
      {"12abc", 99},
      {"", 99},
      {"+-3", 99},
      {"0x10", 99},
      {"99999999999", 99},
      {"1.5", 99},
      {"abc", 99},
      {"2147483647", 2147483647},
  };
  for (const auto& [text, expected] : cases) {
    ASSERT_EQ(profile.writeString(path, "S", "N", text), std::nullopt);
    EXPECT_EQ(profile.readInt(path, "S", "N", 99), expected) << "'" << text << "'";
  }
  EXPECT_EQ(profile.readInt(path, "S", "Missing", 99), 99);
  ASSERT_EQ(profile.writeString(path, "S", "B", "0"), std::nullopt);
  EXPECT_FALSE(profile.readBool(path, "S", "B", true));
  EXPECT_TRUE(profile.readBool(path, "S", "Missing", true));
}

TEST_F(ProfileTest, RefusesWhatCouldNotBeReadBack) {
  file() = "[S]\r\nK=1\r\n";
  struct Case {
    std::string section, key, value;
  };
  const std::vector<Case> cases = {
      {"S", "K", "two\r\nlines"},
      {"S", "K", "line\nbreak"},
      {"S", "A=B", "v"},
      {"S", "", "v"},
      {"", "K", "v"},
      {"S]", "K", "v"},
      {"S", "[K", "v"},
      {"S", ";K", "v"},
      {"S\n", "K", "v"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(profile.writeString(path, c.section, c.key, c.value), std::nullopt)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(file(), "[S]\r\nK=1\r\n");
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNeverReplaced) {
  files.folders.insert(path);  // exists, but reading fails
  EXPECT_FALSE(profile.load(path));
  EXPECT_EQ(profile.readString(path, "Form", "DirData", "dflt"), "dflt");
  EXPECT_NE(profile.writeString(path, "Form", "DirData", "x"), std::nullopt);
  EXPECT_NE(profile.deleteSection(path, "Form"), std::nullopt);
  EXPECT_FALSE(files.content.contains(path));
}

TEST_F(ProfileTest, ReportsAFailedWrite) {
  files.failWrites = true;
  const auto error = profile.writeString(path, "Form", "DirData", "x");
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->reason, "disk full");
}

}  // namespace
}  // namespace quillon::platform
