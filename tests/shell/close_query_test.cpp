#include "shell/close_query.h"

#include <gtest/gtest.h>

#include "platform/ini_document.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_windows.h"
#include "shell/recording_host.h"

namespace quillon::shell {
namespace {

using Events = std::vector<std::string>;

class Closing : public ::testing::Test {
 protected:
  bool close() {
    CloseQuery query({host, windows, registry, files, "/data/Common/Stavo.ini", "/opt/q/"});
    return query.run();
  }

  platform::sim::SimFiles files;
  platform::sim::SimWindows windows;
  platform::sim::SimRegistry registry;
  testing::RecordingHost host{files};
};

TEST_F(Closing, StepsRunInOrderAndSettingsAreWritten) {
  const auto other = windows.add("Webstir", "TfrmWebstirX");
  const auto webstir = windows.add("Webstir", "TfrmWebstir");
  host.applied.user.form.width = 640;
  host.applied.user.shortcutKeys[0] = "Ctrl+R";
  host.applied.machine.dirStv = "/macros/";
  host.browserIsOpen = true;
  host.yesNoAnswer = true;

  EXPECT_TRUE(close());
  EXPECT_EQ(host.events,
            (Events{"spreadsheets", "save question", "media", "current settings",
                    "ask URL機能で操作したIEがあります。閉じてもよろしいですか?", "browser quit"}));
  EXPECT_EQ(windows.requests,
            (std::vector<platform::sim::SimWindows::Request>{{"close", webstir}}));
  EXPECT_TRUE(windows.window(other).has_value());

  // Registry values, then the settings file, then the shortcuts.
  EXPECT_EQ(registry.writes.front(), "Software\\Quillon Tessaly\\Form|Width");
  EXPECT_EQ(registry.writes.back(), "Software\\Quillon Tessaly\\ShortCutKey|mnu[64]");
  EXPECT_EQ(registry.string("Software\\Quillon Tessaly\\ShortCutKey", "mnu[0]"), "Ctrl+R");
  const auto ini = platform::IniDocument::parse(files.content.at("/data/Common/Stavo.ini"));
  EXPECT_EQ(ini.value("Form", "DirExe"), "/opt/q/");
  EXPECT_EQ(ini.value("Quillon", "DirStv"), "/macros/");
}

TEST_F(Closing, KeptOpenStillSavesSettingsAndReleasesTheBrowser) {
  host.discardAnswer = false;  // Cancel, or a save that did not happen
  host.browserIsOpen = false;
  EXPECT_FALSE(close());
  EXPECT_EQ(host.events, (Events{"spreadsheets", "save question", "media", "current settings",
                                 "browser release"}));
  EXPECT_TRUE(files.content.contains("/data/Common/Stavo.ini"));
  EXPECT_FALSE(registry.writes.empty());
}

}  // namespace
}  // namespace quillon::shell
