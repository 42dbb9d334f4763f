#pragma once
// Display, mixer, sound, speech, wallpaper and companions that record what
// the steps asked of them.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/virtual_clock.h"
#include "platform/system_devices.h"

namespace quillon::platform::sim {

class SimDisplayModes : public DisplayModes {
 public:
  std::vector<DisplayMode> modes() override { return offered; }
  bool change(const DisplayMode& mode) override {
    changes.push_back(mode);
    return true;
  }
  std::vector<DisplayMode> offered = {{1280, 1024, 24, 60}, {1024, 768, 24, 60}};
  std::vector<DisplayMode> changes;
};

class SimMixer : public Mixer {
 public:
  bool setMasterVolume(int value) override {
    level = value;
    ++sets;
    return true;
  }
  std::optional<int> masterVolume() override { return level; }
  std::optional<int> level;
  int sets = 0;
};

class SimSoundPlayer : public SoundPlayer {
 public:
  bool play(const std::string& path) override {
    played.push_back(path);
    return true;
  }
  std::vector<std::string> played;
};

// Speaking takes `duration` of virtual time, in which the clock's timers
// fire, as in the program's own event loop.
class SimSpeech : public Speech {
 public:
  explicit SimSpeech(VirtualClock& clock) : clock_(clock) {}
  bool speakAndWait(const std::string& text, const std::string& voice) override {
    spoken.emplace_back(text, voice);
    speaking_ = true;
    stopped_ = false;
    clock_.runUntil([this] { return stopped_; }, duration);
    speaking_ = false;
    return true;
  }
  bool speaking() const override { return speaking_; }
  void stop() override {
    if (speaking_) stopped_ = true;
  }
  Milliseconds duration{2000};
  std::vector<std::pair<std::string, std::string>> spoken;  // text, voice

 private:
  VirtualClock& clock_;
  bool speaking_ = false;
  bool stopped_ = false;
};

class SimWallpaper : public Wallpaper {
 public:
  bool set(const std::string& path, WallpaperStyle asked) override {
    image = path;
    style = asked;
    return true;
  }
  bool clear() override {
    image = "";
    ++clears;
    return true;
  }
  std::optional<std::string> image;  // "" once cleared
  WallpaperStyle style = WallpaperStyle::Centre;
  int clears = 0;
};

class SimCompanions : public Companions {
 public:
  bool exists(const std::string& name) override { return present.contains(name); }
  bool start(const std::string& name, const std::vector<std::string>& arguments) override {
    started.emplace_back(name, arguments);
    return true;
  }
  std::set<std::string> present = {"Notivo", "Powrel"};
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
};

// All of them, and the devices record that points at them.
struct SimSystemDevices {
  explicit SimSystemDevices(VirtualClock& clock) : speech(clock) {}
  SystemDevices all() { return {&display, &mixer, &sound, &speech, &wallpaper, &companions}; }
  SimDisplayModes display;
  SimMixer mixer;
  SimSoundPlayer sound;
  SimSpeech speech;
  SimWallpaper wallpaper;
  SimCompanions companions;
};

}  // namespace quillon::platform::sim
