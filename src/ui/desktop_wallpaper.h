#pragma once
// The wallpaper step on this desktop: GNOME's own setting where GNOME runs,
// otherwise the X root window's background drawn at the screen's size.
#include "platform/system_devices.h"

namespace quillon::ui {

class DesktopWallpaper : public platform::Wallpaper {
 public:
  bool set(const std::string& path, platform::WallpaperStyle style) override;
  bool clear() override;
};

}  // namespace quillon::ui
