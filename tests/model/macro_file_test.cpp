#include "model/macro_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/operation_line.h"
#include "platform/cp932.h"

namespace quillon::model {
namespace {

using cp932::sj;
using Lines = std::vector<std::string>;

std::string header() {
  return std::string(kMacroHeaderMarker) + encodeSettingsBlock({});
}

TEST(MacroFile, EmptyDocumentIsSixLines) {
  EXPECT_EQ(writeMacro(MacroDocument{}), header() + "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n1\r\n");
}

TEST(MacroFile, WritesListsInOrderWithTheCountAsTyped) {
  MacroDocument doc;
  doc.begin = {"b1", "b2"};
  doc.repeat = {"r1"};
  doc.end = {"e1"};
  doc.repeatCount = "2.5";
  EXPECT_EQ(writeMacro(doc),
            header() + "\r\nBegin\r\nb1\r\nb2\r\nRepeat\r\nr1\r\nEnd\r\ne1\r\nCount\r\n2.5\r\n");
}

TEST(MacroFile, ReaderTolerance) {
  struct Case {
    const char* name;
    std::string body;  // everything after the header line
    bool fails;
    Lines begin, repeat, end;
    std::string count;
  };
  const std::vector<Case> cases = {
      {"CR LF",
       "\r\nBegin\r\nb\r\nRepeat\r\nr\r\nEnd\r\ne\r\nCount\r\n4\r\n",
       false,
       {"b"},
       {"r"},
       {"e"},
       "4"},
      {"LF only", "\nBegin\nb\nRepeat\nr\nEnd\ne\nCount\n4\n", false, {"b"}, {"r"}, {"e"}, "4"},
      {"lone CR", "\rBegin\rb\rRepeat\rr\rEnd\re\rCount\r4\r", false, {"b"}, {"r"}, {"e"}, "4"},
      {"mixed breaks", "\nBegin\r\nb\rRepeat\nEnd\r\nCount\r4", false, {"b"}, {}, {}, "4"},
      {"CR CR is an empty line",
       "\r\nBegin\r\r\nRepeat\r\nEnd\r\nCount\r\n1",
       false,
       {""},
       {},
       {},
       "1"},
      {"second line dropped whatever it holds",
       "\r\nRepeat\r\nb\r\nRepeat\r\nEnd\r\nCount\r\n1\r\n",
       false,
       {"b"},
       {},
       {},
       "1"},
      {"a step reading Repeat ends the Begin list early",
       "\r\nBegin\r\nb1\r\nRepeat\r\nb2\r\nRepeat\r\nr\r\nEnd\r\nCount\r\n1\r\n",
       false,
       {"b1"},
       {"b2", "Repeat", "r"},
       {},
       "1"},
      {"structure lines are whole-line and case-sensitive",
       "\r\nBegin\r\nrepeat\r\n Repeat\r\nRepeat \r\nRepeat\r\nend\r\nEnd\r\nCOUNT\r\nCount\r\n3",
       false,
       {"repeat", " Repeat", "Repeat "},
       {"end"},
       {"COUNT"},
       "3"},
      {"zero byte ends the text",
       "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n5\r\n" + std::string(1, '\0') + "garbage",
       false,
       {},
       {},
       {},
       "5"},
      {"zero byte before Count",
       "\r\nBegin\r\nRepeat\r\nEnd\r\n" + std::string(1, '\0') + "Count\r\n5\r\n",
       true,
       {},
       {},
       {},
       "1"},
      {"count not a number",
       "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\nabc\r\n",
       false,
       {},
       {},
       {},
       "1"},
      {"count with a fraction",
       "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n2.5",
       false,
       {},
       {},
       {},
       "1"},
      {"count rewritten as a number",
       "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n007\r\n",
       false,
       {},
       {},
       {},
       "7"},
      {"empty count line", "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n\r\n", false, {}, {}, {}, "1"},
      {"everything after the count ignored",
       "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n9\r\nBegin\r\nx\r\n",
       false,
       {},
       {},
       {},
       "9"},
      {"no Repeat line", "\r\nBegin\r\nb1\r\nb2\r\n", true, {"b1", "b2"}, {}, {}, "1"},
      {"no End line",
       "\r\nBegin\r\nb\r\nRepeat\r\nr\r\nCount\r\n1\r\n",
       true,
       {"b"},
       {"r", "Count", "1"},
       {},
       "1"},
      {"no Count line",
       "\r\nBegin\r\nb\r\nRepeat\r\nr\r\nEnd\r\ne\r\n",
       true,
       {"b"},
       {"r"},
       {"e"},
       "1"},
      {"no count after Count", "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n", true, {}, {}, {}, "1"},
      {"header only", "\r\n", true, {}, {}, {}, "1"},
  };
  for (const Case& c : cases) {
    const LoadResult read = readMacro(header() + c.body, MacroSettings{});
    EXPECT_EQ(read.failed, c.fails) << c.name;
    EXPECT_EQ(read.failed, !read.reason.empty()) << c.name;
    EXPECT_EQ(read.document.begin, c.begin) << c.name;
    EXPECT_EQ(read.document.repeat, c.repeat) << c.name;
    EXPECT_EQ(read.document.end, c.end) << c.name;
    EXPECT_EQ(read.document.repeatCount, c.count) << c.name;
    EXPECT_TRUE(read.document.path.empty()) << c.name;
    EXPECT_FALSE(read.document.modified) << c.name;
  }
}

TEST(MacroFile, SettingsComeFromTheHeaderWhateverItsMarker) {
  MacroSettings settings;
  settings.speedRate = 180;
  settings.stepInterval = 33;
  const std::string body = "\r\nBegin\r\nRepeat\r\nEnd\r\nCount\r\n1\r\n";
  LoadResult read = readMacro(
      "SomethingElse_File"
      "x" +
          encodeSettingsBlock(settings) + body,
      {});
  EXPECT_FALSE(read.failed);
  EXPECT_EQ(read.document.settings, settings);

  // A header too short for the timer group loads with the failure values and
  // the previous message settings.
  MacroSettings previous;
  previous.messageText = "hello";
  read = readMacro("Tessalyquorden_File" + body, previous);
  EXPECT_FALSE(read.failed);
  EXPECT_EQ(read.document.settings.messageText, "hello");
  EXPECT_EQ(read.document.settings.stepInterval, 10);
}

TEST(MacroFile, EmptyInputFails) {
  EXPECT_TRUE(readMacro("", {}).failed);
  EXPECT_TRUE(readMacro(std::string(1, '\0') + header(), {}).failed);
}

TEST(MacroFile, TenThousandFullStepsRoundTrip) {
  StepColumns step;
  step.kindTag = sj("左ｸﾘｯｸ");
  step.comment = sj("繰り返しのｸﾘｯｸ");
  MacroDocument doc;
  for (int i = 0; i < 10000; ++i) {
    step.x = i % 1000;
    doc.repeat.push_back(buildLine(step, ListKind::Repeat));
  }
  const std::string bytes = writeMacro(doc);

  const LoadResult read = readMacro(bytes, {});

  EXPECT_FALSE(read.failed);
  EXPECT_EQ(read.document.repeat, doc.repeat);
  EXPECT_EQ(writeMacro(read.document), bytes);
}

// ---- corpus ----------------------------------------------------------------

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".stv") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const std::filesystem::path kCorpus = std::filesystem::path(QUILLON_TEST_DATA) / "macros";

TEST(MacroCorpus, EveryFileRoundTripsByteForByte) {
  const auto files = filesIn(kCorpus);
  ASSERT_GE(files.size(), 6u);
  for (const auto& path : files) {
    const std::string bytes = fileBytes(path);
    const LoadResult read = readMacro(bytes, {});
    ASSERT_FALSE(read.failed) << path << ": " << read.reason;
    EXPECT_EQ(writeMacro(read.document), bytes) << path;
  }
}

TEST(MacroCorpus, ContentOfTheJapaneseMacro) {
  const LoadResult read = readMacro(fileBytes(kCorpus / "japanese.stv"), {});
  ASSERT_FALSE(read.failed);
  ASSERT_EQ(read.document.begin.size(), 2u);
  const ReadStep first = readStep(read.document.begin[0], ListKind::Begin);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.step->kindTag, sj("起　動"));
  EXPECT_EQ(first.step->comment, sj("メモ帳を起動する"));
  EXPECT_EQ(read.document.repeatCount, "3");
}

TEST(MacroCorpus, LineEndVariantsReadLikeCrLf) {
  const LoadResult expected = readMacro(fileBytes(kCorpus / "japanese.stv"), {});
  const auto variants = filesIn(std::filesystem::path(QUILLON_TEST_DATA) / "macros-lineends");
  ASSERT_EQ(variants.size(), 2u);
  for (const auto& path : variants) {
    const LoadResult read = readMacro(fileBytes(path), {});
    EXPECT_FALSE(read.failed) << path;
    EXPECT_EQ(writeMacro(read.document), writeMacro(expected.document)) << path;
  }
}

}  // namespace
}  // namespace quillon::model
