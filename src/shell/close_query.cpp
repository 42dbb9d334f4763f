#include "shell/close_query.h"

#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/profile.h"
#include "shell/registry_settings.h"
#include "shell/settings_file.h"

namespace quillon::shell {
namespace {

// The browser driver program that URL steps start.
void closeWebstir(platform::Windows& windows) {
  for (const platform::WindowInfo& window : windows.topLevelWindows()) {
    if (platform::sameName(window.className, "TfrmWebstir")) {
      windows.close(window.id);
      return;
    }
  }
}

}  // namespace

bool CloseQuery::run() {
  d_.host.releaseSpreadsheets();
  closeWebstir(d_.windows);
  const bool mayClose = d_.host.confirmDiscard();
  d_.host.closeMediaPlayer();

  const GlobalSettings settings = d_.host.currentSettings();
  writeUserSettings(d_.registry, settings);
  platform::Profile profile(d_.files);
  writeMachineSettings(profile, d_.settingsFile, d_.programFolder, settings.machine);
  writeShortcutKeys(d_.registry, settings.user);

  static const std::string kQuestion =
      cp932::sj("URL機能で操作したIEがあります。閉じてもよろしいですか?");
  const bool quit = d_.host.browserOpen() && d_.host.askQuitBrowser(kQuestion);
  d_.host.releaseBrowser(quit);
  return mayClose;
}

}  // namespace quillon::shell
