// GNOME's custom keybindings through the real gsettings program, on the key
// file backend in a configuration folder of the test's own.
#include "platform/posix/gsettings_keybindings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_variable.h"

namespace quillon::platform {
namespace {

namespace fs = std::filesystem;

const char* const kPlugin = "org.gnome.settings-daemon.plugins.media-keys";
const char* const kBase = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

std::string output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

using test_support::ScopedVariable;

class GsettingsKeybindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v gsettings >/dev/null") != 0) {
      GTEST_SKIP() << "gsettings (libglib2.0-bin) is not installed";
    }
    char pattern[] = "/tmp/quillon-gsettings-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    backend.emplace("GSETTINGS_BACKEND", "keyfile");
    config.emplace("XDG_CONFIG_HOME", dir);
  }
  void TearDown() override {
    config.reset();
    backend.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  std::string get(const std::string& schema, const std::string& key) {
    return output("gsettings get '" + schema + "' " + key);
  }

  std::string dir;
  std::optional<ScopedVariable> backend, config;
};

TEST_F(GsettingsKeybindingsTest, BindsAddToTheListAndReplaceTheirOwn) {
  GsettingsKeybindings keybindings;
  if (!keybindings.available()) {
    GTEST_SKIP() << "GNOME's media-keys schema (gnome-settings-daemon-common) is not installed";
  }
  // A binding the user made in GNOME's settings stays.
  const std::string mine = std::string(kBase) + "custom0/";
  ASSERT_EQ(std::system(("gsettings set " + std::string(kPlugin) + " custom-keybindings \"['" +
                         mine + "']\"")
                            .c_str()),
            0);
  ASSERT_TRUE(keybindings.bind(
      {"quillon-tessaly-a", "job's link", "'/p/Stavo' '/m/a.stv'", "<Control><Alt>j"}));
  ASSERT_TRUE(
      keybindings.bind({"quillon-tessaly-a", "job", "'/p/Stavo' '/m/a2.stv'", "<Control><Alt>k"}));
  ASSERT_TRUE(keybindings.bind(
      {"quillon-tessaly-b", "other", "'/p/Stavo' '/m/b.stv'", "<Shift><Control>F9"}));
  EXPECT_EQ(gvariantStrings(get(kPlugin, "custom-keybindings")),
            (std::vector<std::string>{mine, std::string(kBase) + "quillon-tessaly-a/",
                                      std::string(kBase) + "quillon-tessaly-b/"}));
  const std::string entry = std::string(kPlugin) + ".custom-keybinding:" + kBase;
  EXPECT_EQ(get(entry + "quillon-tessaly-a/", "binding"), "'<Control><Alt>k'\n");
  EXPECT_EQ(get(entry + "quillon-tessaly-a/", "command"), "\"'/p/Stavo' '/m/a2.stv'\"\n");
  EXPECT_EQ(get(entry + "quillon-tessaly-b/", "name"), "'other'\n");
}

TEST_F(GsettingsKeybindingsTest, WithoutGnomesSchemaNothingIsAvailable) {
  ScopedVariable noSchemas("XDG_DATA_DIRS", dir + "/none");
  GsettingsKeybindings keybindings;
  EXPECT_FALSE(keybindings.available());
}

TEST(GvariantStringsTest, PrintedArrays) {
  EXPECT_TRUE(gvariantStrings("@as []\n").empty());
  EXPECT_EQ(gvariantStrings("['/a/', '/b/']\n"), (std::vector<std::string>{"/a/", "/b/"}));
  EXPECT_EQ(gvariantStrings("[\"it's\", 'x\\'y']"), (std::vector<std::string>{"it's", "x'y"}));
}

}  // namespace
}  // namespace quillon::platform
