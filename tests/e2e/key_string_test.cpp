// Key strings typed through the key string sender and the XTest input into a
// real terminal, and the paste keystroke with the real clipboard.
#include <gtest/gtest.h>
// Qt's and the core's headers before Xlib's (e2e_support.h): Xlib defines
// None, Bool and Status as macros.
#include <QCoreApplication>
#include <cstring>
#include <optional>

#include "model/macro_settings.h"
#include "ops/key_string_sender.h"
#include "ops/text_paste.h"
#include "platform/cp932.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_timers.h"
#include "support/gui_application.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_input.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {
namespace {

using cp932::sj;

// xterm pastes the CLIPBOARD selection on Ctrl+V, as the programs the paste
// keystroke is meant for do.
const std::vector<std::string> kCtrlVPastes{
    "-xrm", "*VT100.translations: #override Ctrl<Key>v: insert-selection(CLIPBOARD)"};

class KeyStringTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ensureGuiApplication();
    input = platform::X11Input::create(X11Connection::open());
    ASSERT_TRUE(input);
    settings.keyPressLength = 0;
    keys.emplace(*input, timers, clipboard, system, settings);
  }
  void TearDown() override {
    if (connection) {
      EXPECT_EQ(heldDownAfterwards(*connection), "");
    }
    keys.reset();
    input.reset();
    DesktopTest::TearDown();
  }

  // Runs our event loop until the sink holds `bytes` bytes: the clipboard's
  // owner must answer the terminal's request for the selection.
  std::string pumpUntil(const TypingSink& sink, std::size_t bytes) {
    eventually([&] {
      QCoreApplication::processEvents();
      return sink.size() >= bytes;
    });
    return sink.received();
  }

  model::MacroSettings settings;
  platform::QtTimers timers;
  platform::QtClipboard clipboard;
  platform::PosixSystem system;
  std::unique_ptr<platform::X11Input> input;
  std::optional<ops::KeyStringSender> keys;
};

TEST_F(KeyStringTest, KeyStringsArriveInARealTerminalAsWritten) {
  TypingSink sink(connection);
  ASSERT_TRUE(sink.ready());
  // Key text (UTF-8 here, CP932 in the core) and what the program receives.
  const struct {
    const char* keyText;
    const char* arrives;
  } cases[] = {
      // Layout keys with and without Shift, double-byte characters, half-width katakana.
      {"Abc 1!こんにちは①～ﾏｳｽ", "Abc 1!こんにちは①～ﾏｳｽ"},
      {"{ENTER 3}", "\n\n\n"},
      {"+a", "A"},
      {"+(abc)d", "ABCd"},
      // The notation's own characters, braced, on Japanese-layout keys.
      {"{{}{}}{+}{^}{%}{~}{(}{)}a{,}b,c~", "{}+^%~()a,b,c\n"},
  };
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyText);
    keys->send(sj(c.keyText), 0);
    const std::string text = sink.waitFor(before + std::strlen(c.arrives));
    EXPECT_EQ(text.substr(std::min(before, text.size())), c.arrives);
    before = text.size();
  }
}

TEST_F(KeyStringTest, PasteKeystrokePastesWhatWasPutOnTheClipboard) {
  TypingSink sink(connection, kCtrlVPastes);
  ASSERT_TRUE(sink.ready());
  settings.pasteMethod = 1;  // Ctrl+V
  ops::TextPaste paste(clipboard, *keys, timers, settings);
  const struct {
    bool throughTextPaste;  // else the clipboard is set first, then "^v" sent
    const char* text;
  } cases[] = {{false, "貼り付け①ﾃｽﾄ abc"}, {true, "二度目の～貼り付け"}};
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.throughTextPaste) {
      ASSERT_TRUE(paste.paste(sj(c.text), false));
    } else {
      ASSERT_TRUE(clipboard.setText(sj(c.text)));
      keys->send("^v", 0);
    }
    const std::string text = pumpUntil(sink, before + std::strlen(c.text));
    EXPECT_EQ(text.substr(std::min(before, text.size())), c.text);
    before = text.size();
  }
}

}  // namespace
}  // namespace quillon::desktop_test
