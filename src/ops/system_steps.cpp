#include "ops/system_steps.h"

#include <cstdio>
#include <string>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "ops/cp932_match.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/native_path.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

using model::TDiv;

// The screen offers at most this many modes to choose from, as the mode list
// of the dialog does.
constexpr std::size_t kMaxModes = 101;

std::string joined(const model::TArrStr& fields, char separator) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += separator;
    text += fields[i];
  }
  return text;
}

}  // namespace

std::string SystemSteps::modeText(const platform::DisplayMode& mode) {
  char text[64];
  std::snprintf(text, sizeof text, "%dx%dx%dx%d", mode.width, mode.height, mode.bitsPerPixel,
                mode.frequency);
  return text;
}

platform::WallpaperStyle SystemSteps::wallpaperStyle(std::string_view cp932Style) {
  if (cp932Style == cp932::sj("並べて表示")) return platform::WallpaperStyle::Tile;
  if (cp932Style == cp932::sj("拡大して表示")) return platform::WallpaperStyle::Stretch;
  return platform::WallpaperStyle::Centre;
}

std::string SystemSteps::voiceFor(std::string_view cp932Voice) {
  if (cp932Voice.empty() ||
      cp932_match::findIgnoreCase(cp932Voice, "Japanese") != std::string_view::npos) {
    return kDefaultVoice;
  }
  return cp932::toUtf8(cp932Voice);
}

void SystemSteps::displayMode(std::string_view parameter) {
  platform::DisplayModes* display = s_.devices.display;
  if (!display || parameter.empty()) return;
  std::vector<platform::DisplayMode> modes = display->modes();
  if (modes.size() > kMaxModes) modes.resize(kMaxModes);
  for (const platform::DisplayMode& mode : modes) {
    if (platform::sameName(modeText(mode), parameter)) {
      display->change(mode);
      return;
    }
  }
}

void SystemSteps::volume(std::string_view parameter) {
  const std::optional<int> level = model::parseDecimal(parameter);
  if (!s_.devices.mixer || !level || *level < 0 || *level > 20) return;
  s_.devices.mixer->setMasterVolume(*level * 65535 / 20);
}

void SystemSteps::sound(std::string_view parameter) {
  if (!s_.devices.sound || parameter.empty()) return;
  s_.devices.sound->play(platform::nativePath(parameter));
}

void SystemSteps::wallpaper(std::string_view parameter) {
  platform::Wallpaper* wallpaper = s_.devices.wallpaper;
  if (!wallpaper) return;
  const TDiv split(parameter, ',', TDiv::kExpandAll, s_.expander);
  const model::TArrStr& fields = split.Fields();
  const std::string path = fields[0].empty() ? std::string() : platform::nativePath(fields[0]);
  if (path.empty() || !s_.files.exists(path)) {
    wallpaper->clear();
    return;
  }
  wallpaper->set(path, wallpaperStyle(fields.size() > 1 ? fields[1] : std::string()));
}

void SystemSteps::speech(std::string_view parameter, PlayerServices& player) {
  platform::Speech* speech = s_.devices.speech;
  if (!speech || speech->speaking()) return;
  const TDiv split(parameter, ';', TDiv::kExpandAll, s_.expander);
  const model::TArrStr& fields = split.Fields();
  std::string text = fields[0];
  static const std::string filePrefix = "file:";
  if (platform::sameName(std::string_view(text).substr(0, filePrefix.size()), filePrefix)) {
    const platform::FileResult<std::string> read =
        s_.files.readAll(platform::nativePath(std::string_view(text).substr(filePrefix.size())));
    if (!read) return;
    text.clear();
    for (std::string_view line : platform::splitLines(*read.value)) {
      text.append(line);
      text += '\n';
    }
  }
  if (text.empty()) return;
  const std::string voice = voiceFor(fields.size() > 1 ? fields[1] : std::string());
  // The list waits for the end of speaking; pause requests are ignored
  // meanwhile, the start/stop hot key stays.
  const WaitHold hold(player);
  speech->speakAndWait(cp932::toUtf8(text), voice);
}

void SystemSteps::standby(std::string_view kindWord, std::string_view parameter) {
  platform::Companions* companions = s_.devices.companions;
  if (!companions || !companions->exists("Powrel")) return;
  const TDiv split(parameter, ',', TDiv::kExpandAll, s_.expander);
  std::string command(kindWord);
  command += ',';
  command += joined(split.Fields(), ',');
  companions->start("Powrel", {cp932::toUtf8(command)});
}

void SystemSteps::power(platform::PowerAction action) {
  s_.system.requestPower(action);
}

void SystemSteps::stopSpeaking() {
  if (s_.devices.speech) s_.devices.speech->stop();
}

void registerSystemSteps(ExecutorRegistry& registry, SystemSteps& steps) {
  auto add = [&registry](const char* utf8Tag, auto run) {
    registry.add(cp932::sj(utf8Tag), [run](StepContext& context) {
      run(context);
      return StepOutcome::Continue;
    });
  };
  add("解像度", [&steps](StepContext& c) { steps.displayMode(c.step.parameter); });
  add("音　量", [&steps](StepContext& c) { steps.volume(c.step.parameter); });
  add("音　声", [&steps](StepContext& c) { steps.sound(c.step.parameter); });
  add("壁　紙", [&steps](StepContext& c) { steps.wallpaper(c.step.parameter); });
  add("ｽﾋﾟｰﾁ ", [&steps](StepContext& c) { steps.speech(c.step.parameter, c.player); });
  add("ｽﾀﾝﾊﾞｲ", [&steps](StepContext& c) { steps.standby(cp932::sj("ｽﾀﾝﾊﾞｲ"), c.step.parameter); });
  add("休　止", [&steps](StepContext& c) { steps.standby(cp932::sj("休止"), c.step.parameter); });
  add("再起動", [&steps](StepContext&) { steps.power(platform::PowerAction::Reboot); });
  add("終　了", [&steps](StepContext&) { steps.power(platform::PowerAction::PowerOff); });
  add("強　制", [&steps](StepContext&) { steps.power(platform::PowerAction::ForcedLogOff); });
  // Restarting the desktop without a reboot has no counterpart here.
  add("ｸｲｯｸＲ", [](StepContext&) {});
  // Removing software is the package manager's, with the administrator's
  // consent; a macro does not do it behind the user's back.
  add("Uninst", [](StepContext& c) { c.player.writeLog(notSupportedMessage(c.step.kindTag)); });
  registry.addReleaseAtEndOfPlay([&steps] { steps.stopSpeaking(); });
}

}  // namespace quillon::ops
