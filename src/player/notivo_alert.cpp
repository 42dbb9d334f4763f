#include "player/notivo_alert.h"

#include <string>

#include "platform/cp932.h"

namespace quillon::player {
namespace {

bool notivoShown(platform::Windows& windows) {
  for (const platform::WindowInfo& w : windows.topLevelWindows()) {
    if (w.className == kNotivoClass) return true;
  }
  return false;
}

}  // namespace

bool showNotivo(const model::MacroSettings& settings, platform::Windows& windows,
                platform::Companions* companions) {
  if (!settings.showMessage || !companions || notivoShown(windows)) return false;
  if (!companions->exists("Notivo")) return false;
  return companions->start(
      "Notivo", {std::to_string(settings.messagePosition), settings.messageOnTop ? "1" : "0",
                 cp932::toUtf8(settings.messageText), "Quillon Tessaly"});
}

void closeNotivo(platform::Windows& windows) {
  for (const platform::WindowInfo& w : windows.topLevelWindows()) {
    if (w.className == kNotivoClass) windows.close(w.id);
  }
}

}  // namespace quillon::player
