#include "ops/text_processing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/step_rig.h"

namespace quillon::ops {
namespace {

using cp932::sj;
using testing::StepRig;

// The focused program: a text with a selection that answers the copy, cut
// and paste keystrokes (and the direct paste) as an editor does.
class FakeEditor : public DirectPaste {
 public:
  FakeEditor(platform::sim::SimClipboard& clipboard, testing::RecordingKeys& keys)
      : clipboard_(clipboard) {
    keys.onSend = [this](const std::string& keyText) { onKey(keyText); };
  }
  void select(const std::string& before, const std::string& selected, const std::string& after) {
    text = before + selected + after;
    start = before.size();
    end = start + selected.size();
  }
  bool pasteIntoFocusedControl() override {
    ++directPastes;
    replaceSelection(clipboard_.content.value_or(""));
    return true;
  }

  std::string text;
  std::size_t start = 0, end = 0;
  int directPastes = 0;

 private:
  void onKey(const std::string& keyText) {
    const std::string selected = text.substr(start, end - start);
    if ((keyText == "^c" || keyText == "^x") && !selected.empty()) clipboard_.setText(selected);
    if (keyText == "^x") replaceSelection("");
    if (keyText == "^v") replaceSelection(clipboard_.content.value_or(""));
  }
  void replaceSelection(const std::string& with) {
    text.replace(start, end - start, with);
    start = end = start + with.size();
  }
  platform::sim::SimClipboard& clipboard_;
};

class TextProcessingTest : public ::testing::Test {
 protected:
  TextProcessingTest() { registerTextProcessing(rig.registry, services); }

  // Selects `selected` between "<" and ">", runs the step and returns the text.
  std::string rework(const std::string& parameterUtf8, const std::string& selected) {
    editor.select("<", selected, ">");
    rig.keys.sent.clear();
    rig.run("Ｔ処理", sj(parameterUtf8));
    return editor.text;
  }

  StepRig rig;
  FakeEditor editor{rig.desk.clipboard, rig.keys};
  TextProcessingServices services{rig.desk.clipboard, rig.keys, rig.desk.clock, &editor,
                                  &rig.substituter};
};

TEST_F(TextProcessingTest, EncloseQuoteAndWrapReplaceTheSelection) {
  struct Case {
    const char* parameter;
    std::string selected;  // UTF-8, like the rest
    std::string result;    // between "<" and ">"
  };
  const std::vector<Case> cases = {
      {"挟む,「,」,,,,,KEY", "abc", "「abc」"},
      {"挟む,!COMMA!,.,,,,,API", "a\nb\n", ",a\nb\n."},
      {"挟む,(,),,,,,API", "", "()"},
      {"引用,> ,,,,,,API", "a\r\nb", "> a\r\n> b"},
      {"引用,> ,,,,,,key", "a\nb\n", "> a\r\n> b\r\n"},
      {"引用,> ,,,,,,API", "", ""},
      {"整形,4,,,,,,API", "abcdefghij", "abcd\r\nefgh\r\nij"},
      {"整形,5,,,,,,API", "あいうえ", "あい\r\nうえ"},
      {"整形,1,,,,,,API", "abcd", "ab\r\ncd"},
      {"整形,many,,,,,,API", std::string(70, 'x'), std::string(68, 'x') + "\r\nxx"},
      {"整形,3,,,,,# ,API", "ab\r\n\r\ncde", "# ab\r\n# \r\n# cde"},
      // Joining: paragraphs stay, and breaks after "。" and before "「".
      {"整形,10,True,True,「,。,> ,API", "ab\r\ncd。\r\nef\r\n\r\n「gh\r\nij",
       "> abcd。\r\n> ef\r\n> \r\n> 「ghij"},
      {"整形,10,True,True,「,。,> ,KEY", "ab\ncd。\nef\n\n「gh\nij",
       "> abcd。\r\n> ef\r\n> \r\n> 「ghij"},
      {"整形,20,True,True,,,,API", "a\r\n\r\n\r\nb", "a\r\n\r\nb"},
      {"整形,20,True,False,,,,API", "a\r\n\r\nb\r\nc", "abc"},
      {"整形,20,true,,,,,API", "a\r\nb", "a\r\nb"},  // "True" is compared exactly
      // "ソ" ends in the byte of a backslash, which must not count as one.
      {"整形,20,True,,,\\,,API", "aソ\r\nb\\\r\nc", "aソb\\\r\nc"},
      {"something else,,,,,,,KEY", "keep me", "keep me"},
      {"something else,,,,,,,API", "keep me", "keep me"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rework(c.parameter, sj(c.selected)), "<" + sj(c.result) + ">") << c.parameter;
  }
}

TEST_F(TextProcessingTest, KeyMethodCutsAndPastesByKeysApiPastesDirectly) {
  rework("挟む,[,],,,,,KEY", "x");
  EXPECT_EQ(rig.keys.sent, (std::vector<std::string>{"^c", "^x", "^v"}));
  EXPECT_EQ(rig.keys.intervalMs, 1);
  EXPECT_EQ(editor.directPastes, 0);

  rework("挟む,[,]", "x");
  EXPECT_EQ(rig.keys.sent, (std::vector<std::string>{"^c"}));
  EXPECT_EQ(editor.directPastes, 1);
  EXPECT_EQ(rig.desk.clipboard.content, "[x]");

  services.directPaste = nullptr;
  EXPECT_EQ(rework("挟む,[,]", "x"), "<[x]>");
  EXPECT_EQ(rig.keys.sent, (std::vector<std::string>{"^c", "^v"}));
}

TEST_F(TextProcessingTest, AClipboardThatFailsEndsTheStepBeforeAnythingIsCut) {
  rig.desk.clipboard.failReads = true;
  EXPECT_EQ(rework("挟む,[,],,,,,KEY", "x"), "<x>");
  EXPECT_EQ(rig.keys.sent, (std::vector<std::string>{"^c"}));

  rig.desk.clipboard.failReads = false;
  rig.desk.clipboard.failWrites = true;
  EXPECT_EQ(rework("挟む,[,],,,,,KEY", "x"), "<x>");
  EXPECT_TRUE(rig.keys.sent.empty());
}

}  // namespace
}  // namespace quillon::ops
