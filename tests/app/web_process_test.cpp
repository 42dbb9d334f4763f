// The web form steps in the real Stavo on the test desktop: a macro that
// opens the test server's page, fills in two fields and submits; the close
// question about the browser answered Yes; nothing of the browser left once
// Stavo has ended.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/macro_file.h"
#include "platform/cp932.h"
#include "support/e2e_support.h"
#include "support/form_server.h"

namespace quillon::desktop_test {
namespace {

namespace fs = std::filesystem;
using model::ListKind;

std::string step(const char* kindTag, const std::string& parameter) {
  model::StepColumns s;
  s.kindTag = cp932::sj(kindTag);
  s.parameter = cp932::sj(parameter);
  s.repeatKey = ',';
  return model::buildLine(s, ListKind::Begin);
}

// Processes running this build's WebGuard (Stavo's driver and browser live
// under it).
int guardsOfThisBuild() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cmdline.rfind(QUILLON_BINARY_DIR "/WebGuard", 0) == 0) ++count;
  }
  return count;
}

TEST(WebProcess, MacroFillsInAndSubmitsAFormAndTheBrowserEndsWithStavo) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the desktop of tests/e2e/with-desktop";
  if (std::system("command -v chromedriver >/dev/null") != 0) GTEST_SKIP() << "no chromedriver";
  const std::string dir = makeStavoFolders("quillon-web");
  ASSERT_FALSE(dir.empty());
  test_support::FormServer server;
  model::MacroDocument doc;
  doc.settings.stepInterval = 0;
  doc.begin = {step("URL2  ", server.url("/")), step("FORM  ", "f1,文字入力,name,山田太郎"),
               step("FORM  ", "f1,文字入力,memo,a!COMMA!b"), step("FORM  ", "f1,ｻﾌﾞﾐｯﾄ,,")};
  const std::string macro = dir + "/web.stv";
  std::ofstream(macro, std::ios::binary) << model::writeMacro(doc);

  auto connection = X11Connection::open();
  platform::X11Windows windows(connection);
  Child stavo({QUILLON_BINARY_DIR "/Stavo", "-t", macro}, stavoEnvironment(dir));
  ASSERT_TRUE(stavo.started());
  ASSERT_TRUE(eventually([&] { return !server.requestsFor("/submit").empty(); }, 60000ms));
  EXPECT_EQ(
      test_support::formFields(server.requestsFor("/submit")[0].body),
      (std::map<std::string, std::string>{{"name", "山田太郎"}, {"memo", "a,b"}, {"fixed", "1"}}));

  // At the end of the unattended run Stavo closes and asks about the browser.
  std::optional<platform::WindowInfo> box;
  ASSERT_TRUE(eventually(
      [&] {
        for (const auto& w : windows.topLevelWindows()) {
          if (w.className == "TMessageForm" && w.visible) box = w;
        }
        return box.has_value();
      },
      30000ms));
  // A picture of the question with the browser behind it, for
  // docs/screenshots, when QUILLON_SCREENSHOTS names the folder.
  if (const char* folder = std::getenv("QUILLON_SCREENSHOTS"); folder && *folder) {
    std::this_thread::sleep_for(500ms);  // drawn
    const std::string picture = std::string(folder) + "/browser-close-question.png";
    EXPECT_EQ(std::system(("import -window root '" + picture + "'").c_str()), 0);
  }
  std::system(
      ("xdotool windowactivate --sync " + std::to_string(box->id) + " key --clearmodifiers alt+y")
          .c_str());
  ASSERT_TRUE(stavo.exits(30000ms));
  EXPECT_TRUE(eventually([] { return guardsOfThisBuild() == 0; }, 10000ms));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::desktop_test
