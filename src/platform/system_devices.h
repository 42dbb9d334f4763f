#pragma once
// The machine's display, sound, speech and wallpaper, and the companion
// programs, as the system steps reach them. Each is optional: a desktop
// without one leaves its steps doing nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon::platform {

// One display mode as the resolution step writes it: "WxHxBPPxHZ".
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int frequency = 0;  // whole hertz
  bool operator==(const DisplayMode&) const = default;
};

class DisplayModes {
 public:
  virtual ~DisplayModes() = default;
  // The modes the screen offers, each once.
  virtual std::vector<DisplayMode> modes() = 0;
  // Switches the screen to the mode; true when done.
  virtual bool change(const DisplayMode& mode) = 0;
};

// The master volume control of the sound system.
class Mixer {
 public:
  virtual ~Mixer() = default;
  // 0-65535 on every channel; true when set.
  virtual bool setMasterVolume(int level) = 0;
  // The first channel's level, 0-65535; nullopt without a master control.
  virtual std::optional<int> masterVolume() = 0;
};

// Plays a sound file to its end without anybody waiting for it.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // `path` native UTF-8. False when playing could not even begin; errors
  // found later are dropped.
  virtual bool play(const std::string& path) = 0;
};

// The speech engine.
class Speech {
 public:
  virtual ~Speech() = default;
  // Speaks UTF-8 text in the voice and returns when speaking has ended (or
  // was stopped); meanwhile the program's event loop keeps running, as in a
  // modal dialog. False when nothing could be spoken.
  virtual bool speakAndWait(const std::string& text, const std::string& voice) = 0;
  virtual bool speaking() const = 0;
  // Ends the speech in progress; nothing when none is.
  virtual void stop() = 0;
};

enum class WallpaperStyle { Centre, Tile, Stretch };

class Wallpaper {
 public:
  virtual ~Wallpaper() = default;
  // `path` native UTF-8; false when the image could not be shown.
  virtual bool set(const std::string& path, WallpaperStyle style) = 0;
  // No image: the desktop's plain background.
  virtual bool clear() = 0;
};

// Programs of this project that live beside it in the program folder.
class Companions {
 public:
  virtual ~Companions() = default;
  // Whether the program `name` ("Notivo", "Powrel") is there.
  virtual bool exists(const std::string& name) = 0;
  // Starts it with the arguments (native UTF-8) without waiting for it; true
  // when it was started.
  virtual bool start(const std::string& name, const std::vector<std::string>& arguments) = 0;
};

// What a desktop offers of the above; null where it offers nothing.
struct SystemDevices {
  DisplayModes* display = nullptr;
  Mixer* mixer = nullptr;
  SoundPlayer* sound = nullptr;
  Speech* speech = nullptr;
  Wallpaper* wallpaper = nullptr;
  Companions* companions = nullptr;
};

}  // namespace quillon::platform
