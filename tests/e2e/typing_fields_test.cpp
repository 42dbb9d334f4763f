// Japanese typed through the key string sender and the XTest input into the
// text fields of real GTK and Qt programs: many more different characters
// than there are spare keycodes, so the keyboard map changes again and again
// while the receiver is still reading keys.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "model/macro_settings.h"
#include "ops/key_string_sender.h"
#include "platform/cp932.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/virtual_clock.h"
// Last: these bring in Xlib.
#include "platform/x11/x11_input.h"
#include "support/e2e_support.h"
#include "support/field_sink.h"

namespace quillon::desktop_test {
namespace {

// 150 different characters: hiragana, katakana and kanji.
constexpr char32_t kDifferent[] =
    U"ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねの"
    U"はばぱひ"
    U"びぴふぶぷへべぺほぼァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツ"
    U"ヅテデト"
    U"ドナニヌネノハバパヒ日本語文字入力試験東京大阪名古屋札幌福岡横浜神戸都奈良春夏秋冬朝昼夜雨雪"
    U"風花鳥月";

// Stops and resumes the receiver while it lives: it keeps falling behind,
// reading keys typed long before, after the map has had to change.
class Stutter {
 public:
  explicit Stutter(pid_t pid)
      : thread_([this, pid] {
          while (running_) {
            kill(pid, SIGSTOP);
            std::this_thread::sleep_for(15ms);
            kill(pid, SIGCONT);
            std::this_thread::sleep_for(5ms);
          }
        }) {}
  ~Stutter() {
    running_ = false;
    thread_.join();
  }

 private:
  std::atomic<bool> running_ = true;
  std::thread thread_;
};

// The text: every character, then backwards (those pushed off the spares
// come back).
std::u32string thereAndBack() {
  const std::u32string different = kDifferent;
  std::u32string text = different;
  text.append(different.rbegin(), different.rend());
  return text;
}

// The key string sender on the real XTest input, every pause 0.
struct Typist {
  Typist() {
    settings.keyPressLength = 0;
    if (input) sender.emplace(*input, clock, clipboard, system, settings);
  }
  std::unique_ptr<platform::X11Input> input = platform::X11Input::create(X11Connection::open());
  model::MacroSettings settings;
  platform::sim::VirtualClock clock;
  platform::sim::SimClipboard clipboard;
  platform::sim::SimSystem system;
  std::optional<ops::KeyStringSender> sender;
};

class TypingFieldsTest : public DesktopTest, public ::testing::WithParamInterface<Toolkit> {
 protected:
  void TearDown() override {
    if (connection) {
      EXPECT_EQ(heldDownAfterwards(*connection), "");
    }
    DesktopTest::TearDown();
  }
};

TEST_P(TypingFieldsTest, EveryCharacterArrivesExactlyAndTheSpareKeysAreGivenBack) {
  const std::u32string different = kDifferent;
  ASSERT_EQ(different.size(), 150u);
  ASSERT_EQ(std::set<char32_t>(different.begin(), different.end()).size(), 150u);
  const std::u32string text = thereAndBack();

  FieldSink field(connection, GetParam(), QUILLON_BINARY_DIR "/controls_target");
  ASSERT_TRUE(field.ready());
  Typist typist;
  ASSERT_TRUE(typist.sender);

  {
    Stutter stutter(field.pid());
    typist.sender->send(cp932::sj(utf8Of(text)) + "~", 0);
  }

  const auto received = field.text();
  ASSERT_TRUE(received) << "Enter did not arrive";
  EXPECT_EQ(*received, utf8Of(text));
  // Given back at the end of the text, not when the input goes away.
  auto fresh = X11Connection::open();
  for (const char32_t c : different) {
    ASSERT_EQ(XKeysymToKeycode(fresh->display(), 0x1000000 | c), 0)
        << utf8Of(std::u32string(1, c)) << " still has a keycode";
  }
}

// A terminal answers no ping: the idle check of its process tells when it
// has caught up.
using TypingTerminalTest = DesktopTest;

TEST_F(TypingTerminalTest, ATerminalThatAnswersNoPingGetsEveryCharacterExactly) {
  TypingSink sink(connection);
  ASSERT_TRUE(sink.ready());
  Typist typist;
  ASSERT_TRUE(typist.sender);

  const std::string expected = utf8Of(thereAndBack());
  {
    Stutter stutter(sink.pid());
    typist.sender->send(cp932::sj(expected), 0);
  }
  EXPECT_EQ(sink.waitFor(expected.size()), expected);
  EXPECT_EQ(heldDownAfterwards(*connection), "");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, TypingFieldsTest, ::testing::Values(Toolkit::Gtk, Toolkit::Qt),
                         [](const auto& p) { return std::string(toolkitName(p.param)); });

}  // namespace
}  // namespace quillon::desktop_test
