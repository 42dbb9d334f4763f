// Links between macro files on disk, played by the real player in virtual
// time: where each linked macro starts, and where a return picks the caller up.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>

#include "model/macro_file.h"
#include "model/macro_save.h"
#include "platform/child_process.h"
#include "platform/posix/posix_files.h"
#include "player_fixture.h"

namespace quillon::player::testing {
namespace {

// Opens macros from disk as the main window does for links and returns.
class DiskDocuments : public DocumentHost {
 public:
  explicit DiskDocuments(platform::Files& files) : files_(files) {}
  model::MacroDocument& document() override { return doc; }
  bool save() override { return true; }
  bool openByPath(const std::string& path) override {
    opened.push_back(path);
    model::LoadOutcome outcome = model::loadMacroFile(files_, path, doc.settings);
    if (!outcome.loaded) {
      newDocument();
      return false;
    }
    doc = std::move(outcome.document);
    return true;
  }
  void newDocument() override {
    doc = model::MacroDocument{};
    doc.settings.stepInterval = 0;
  }

  model::MacroDocument doc;
  std::vector<std::string> opened;

 private:
  platform::Files& files_;
};

// A step the recording executors see, named by its parameter.
Line step(const std::string& name) {
  return Line{.tag = "文字列", .parameter = name};
}
Line link(const char* kind, const std::string& parameter) {
  return Line{.tag = kind, .parameter = sj(parameter)};
}

class LinksTest : public PlayerTest {
 protected:
  LinksTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-links-XXXXXX");
    folder = ::mkdtemp(pattern.data());
    player = std::make_unique<Player>(PlayerDeps{desk.clock, desk.clipboard, disk, desk.system,
                                                 desk.prompter, desk.input, keys, executors, onDisk,
                                                 view, log, variables, substituter, desk.windows,
                                                 desk.screen, desk.dialUp, buttons, images});
  }
  ~LinksTest() override { std::filesystem::remove_all(folder); }

  // Writes a macro into the folder and returns its path (UTF-8 name).
  std::string write(const std::string& name, std::initializer_list<Line> begin,
                    std::initializer_list<Line> repeat, std::initializer_list<Line> end,
                    int repeatCount = 1) {
    model::MacroDocument document;
    document.settings.stepInterval = 0;
    for (const Line& line : begin) document.begin.push_back(line.in(ListKind::Begin));
    for (const Line& line : repeat) document.repeat.push_back(line.in(ListKind::Repeat));
    for (const Line& line : end) document.end.push_back(line.in(ListKind::End));
    document.repeatCount = std::to_string(repeatCount);
    const std::string path = folder + "/" + name;
    EXPECT_FALSE(disk.writeAtomically(path, model::writeMacro(document)));
    return path;
  }
  // Opens a macro and plays it to the end.
  void play(const std::string& path) {
    ASSERT_TRUE(onDisk.openByPath(path));
    player->start();
    ASSERT_TRUE(runToIdle());
  }
  // What ran, as "name" for the Begin and End lists and "name/pass" in the Repeat list.
  std::vector<std::string> ran() const {
    std::vector<std::string> out;
    for (const auto& call : executors.calls) {
      const std::string name = cp932::toUtf8(call.parameter);
      out.push_back(call.list == ListKind::Repeat ? name + "/" + std::to_string(call.pass + 1)
                                                  : name);
    }
    return out;
  }

  std::string folder;
  platform::PosixFiles disk;
  DiskDocuments onDisk{disk};
};

using Names = std::vector<std::string>;

TEST_F(LinksTest, ReturnsRestoreTheCallersLineAndPass) {
  const std::string sub =
      write("サブ.stv", {step("s-b1"), step("s-b2")}, {step("s-r1")}, {step("s-e1")});
  const std::string main =
      write("main.stv", {step("m-b1"), link("連携Ｃ", sub + ",1,2"), step("m-b3")},
            {step("m-r1"), link("連携Ｃ", sub)}, {step("m-e1")}, 3);
  play(main);

  // clang-format off
  EXPECT_EQ(ran(), (Names{
      "m-b1",
      "s-b2", "s-r1/1", "s-e1",                    // the sub from its Begin line 2
      "m-b3",                                      // back on the line after the link
      "m-r1/1", "s-b1", "s-b2", "s-r1/1", "s-e1",  // the link is the last Repeat line
      "m-r1/2", "s-b1", "s-b2", "s-r1/1", "s-e1",  // back in the next pass
      "m-r1/3", "s-b1", "s-b2", "s-r1/1", "s-e1",
      "m-e1",                                      // after the last pass, the End list
  }));
  // clang-format on
  EXPECT_EQ(onDisk.doc.path, main);
  EXPECT_FALSE(player->flow().hasReturnPoint());
  EXPECT_FALSE(player->linkFlag());
  EXPECT_EQ(view.restored, 1);  // once, at the very end
}

TEST_F(LinksTest, ReturnsPassOnThroughCallersThatHaveNothingLeft) {
  const std::string leaf = write("leaf.stv", {step("leaf")}, {}, {});
  // The middle macro's link is its last line: the return goes straight on.
  const std::string middle = write("middle.stv", {}, {}, {step("mid"), link("連携Ｃ", leaf)});
  const std::string top = write("top.stv", {link("連携Ｃ", middle), step("top-b2")}, {}, {});
  play(top);

  EXPECT_EQ(ran(), (Names{"mid", "leaf", "top-b2"}));
  EXPECT_EQ(onDisk.opened, (Names{top, middle, leaf, middle, top}));
  EXPECT_EQ(onDisk.doc.path, top);
}

TEST_F(LinksTest, EndOfFileReturnsAtOnce) {
  const std::string sub =
      write("sub.stv", {step("s1"), link("ｼﾞｬﾝﾌﾟ", "ﾌｧｲﾙ終了"), step("never")}, {}, {step("no")});
  const std::string main = write("main.stv", {link("連携Ｃ", sub), step("m2")}, {}, {});
  play(main);
  EXPECT_EQ(ran(), (Names{"s1", "m2"}));
}

TEST_F(LinksTest, LinkBStartsTheOtherMacroAndLinkAOnlyLoadsIt) {
  const std::string loaded = write("loaded.stv", {step("never")}, {}, {});
  const std::string other =
      write("other.stv", {step("o-b1")}, {}, {step("o-e1"), link("連携Ａ", loaded)});
  const std::string main = write("main.stv", {step("m1"), link("連携Ｂ", other + ",3,1")}, {}, {});
  play(main);

  EXPECT_EQ(ran(), (Names{"m1", "o-e1"}));
  EXPECT_EQ(onDisk.doc.path, loaded);
  EXPECT_FALSE(player->playing());
  EXPECT_FALSE(player->flow().hasReturnPoint());
}

TEST_F(LinksTest, MissingLinkFileWarnsAndLeavesANewDocument) {
  const std::string main =
      write("main.stv", {step("m1"), link("連携Ｃ", folder + "/none.stv"), step("m3")}, {}, {});
  play(main);

  EXPECT_EQ(ran(), (Names{"m1"}));
  ASSERT_EQ(desk.prompter.messages.size(), 1u);
  EXPECT_EQ(desk.prompter.messages[0].text, sj("連携に指定した設定ﾌｧｲﾙが見つかりません。\r\n"
                                               "もう一度ご確認の上、設定し直して下さい。\r\n"));
  EXPECT_TRUE(onDisk.doc.untitled());
  EXPECT_FALSE(player->flow().hasReturnPoint());
  EXPECT_FALSE(player->linkFlag());
}

TEST_F(LinksTest, ALinkToAFifoWarnsLikeAMissingFileWithoutWaiting) {
  const std::string fifo = folder + "/fifo.stv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string main =
      write("main.stv", {step("m1"), link("連携Ｃ", fifo), step("m3")}, {}, {});
  const std::string notFound =
      sj("連携に指定した設定ﾌｧｲﾙが見つかりません。\r\n"
         "もう一度ご確認の上、設定し直して下さい。\r\n");
  // Opening a FIFO for reading waits for a writer that never comes.
  const int failures = test_support::exitCodeInChild(
      [&] {
        play(main);
        const auto& messages = desk.prompter.messages;
        int failed = 0;
        if (ran() != Names{"m1"}) failed |= 1;
        if (messages.size() != 1 || messages[0].text != notFound) failed |= 2;
        if (!onDisk.doc.untitled()) failed |= 4;
        if (player->flow().hasReturnPoint()) failed |= 8;
        return failed;
      },
      std::chrono::seconds(10));
  // 1: what ran, 2: the warning, 4: the document, 8: the return stack.
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quillon::player::testing
