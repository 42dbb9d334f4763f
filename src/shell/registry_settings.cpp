#include "shell/registry_settings.h"

#include <algorithm>
#include <string>

#include "model/four_digit.h"
#include "platform/cp932.h"
#include "platform/native_path.h"

namespace quillon::shell {
namespace {

using platform::Registry;
using platform::RegistryError;
using platform::RegistryHive;
using platform::RegistryType;
using platform::RegistryValue;

std::string sectionKey(std::string_view section) {
  return std::string(kSettingsKey) + "\\" + std::string(section);
}

std::string shortcutValueName(int index) {
  return "mnu[" + std::to_string(index) + "]";
}

class SectionReader {
 public:
  SectionReader(Registry& registry, std::string_view section)
      : registry_(registry), key_(sectionKey(section)) {}

  std::optional<std::string> text(std::string_view name) const {
    const auto value = registry_.read(RegistryHive::CurrentUser, key_, name);
    if (!value) return std::nullopt;
    if (value->type == RegistryType::String) return value->bytes;
    if (value->type == RegistryType::Dword) return std::to_string(value->dword);
    return std::nullopt;
  }
  std::optional<int> optionalInt(std::string_view name) const {
    const auto value = text(name);
    return value ? model::parseDecimal(*value) : std::nullopt;
  }
  int integer(std::string_view name, int fallback) const {
    return optionalInt(name).value_or(fallback);
  }
  bool boolean(std::string_view name, bool fallback) const {
    const auto number = optionalInt(name);
    return number ? *number != 0 : fallback;
  }
  std::string string(std::string_view name, std::string_view fallback) const {
    return text(name).value_or(std::string(fallback));
  }

 private:
  Registry& registry_;
  std::string key_;
};

class Writer {
 public:
  explicit Writer(Registry& registry) : registry_(registry) {}

  // A value already stored as given is left alone: every write replaces the
  // whole store file.
  void text(std::string_view section, std::string_view name, std::string value) {
    const std::string key = sectionKey(section);
    RegistryValue wanted = RegistryValue::string(std::move(value));
    if (registry_.read(RegistryHive::CurrentUser, key, name) == wanted) return;
    auto error = registry_.write(RegistryHive::CurrentUser, key, name, wanted);
    if (error && !firstError_) firstError_ = std::move(error);
  }
  void integer(std::string_view section, std::string_view name, int value) {
    text(section, name, std::to_string(value));
  }
  void boolean(std::string_view section, std::string_view name, bool value) {
    text(section, name, value ? "1" : "0");
  }
  // A native path as CP932; left as stored when it has no CP932 form, since
  // a lossy copy would name another file.
  void path(std::string_view section, std::string_view name, const std::string& nativePath) {
    if (auto cp932 = cp932::fromUtf8Strict(nativePath)) text(section, name, std::move(*cp932));
  }
  std::optional<RegistryError> result() { return std::move(firstError_); }

 private:
  Registry& registry_;
  std::optional<RegistryError> firstError_;
};

int positive(int value, int fallback) {
  return value > 0 ? value : fallback;
}

}  // namespace

UserSettings readUserSettings(Registry& registry) {
  UserSettings s;
  const SectionReader form(registry, "Form");
  s.form.left = form.optionalInt("Left");
  s.form.top = form.optionalInt("Top");
  s.form.width = positive(form.integer("Width", s.form.width), s.form.width);
  s.form.height = positive(form.integer("Height", s.form.height), s.form.height);
  s.form.btnOpera = form.boolean("btnOpera", s.form.btnOpera);
  s.form.autoPush = form.boolean("AutoPush", s.form.autoPush);
  s.form.backup = form.boolean("Backup", s.form.backup);
  s.form.wav = form.boolean("Wav", s.form.wav);
  s.form.single = form.boolean("Single", s.form.single);
  s.form.readFile = form.boolean("ReadFile", s.form.readFile);
  if (auto name = form.text("ReadFileName"); name && !name->empty()) {
    s.form.readFileName = platform::nativePath(*name);
  }
  s.form.debug = form.boolean("Debug", s.form.debug);
  s.form.his1 = std::clamp(form.integer("His1", s.form.his1), 0, 10);
  s.form.his2 = std::clamp(form.integer("His2", s.form.his2), 0, 10);
  s.form.autoSave = form.boolean("AutoSave", s.form.autoSave);
  s.form.tuneTray = form.boolean("TuneTray", s.form.tuneTray);
  s.form.lefthand = form.boolean("Lefthand", s.form.lefthand);

  const SectionReader tray(registry, "TrayLunch");
  s.trayLauncher.on = tray.boolean("OnOff", false);
  s.trayLauncher.popupHotkey = tray.string("TrayLaunchPopupHotkey", "");
  s.trayLauncher.popupEnabled = tray.boolean("TrayLaunchPopupEnabled", false);

  const SectionReader shortcuts(registry, "ShortCutKey");
  for (int i = 0; i < kAssignableCommands; ++i) {
    s.shortcutKeys[i] = shortcuts.string(shortcutValueName(i), "");
  }

  const SectionReader cpu(registry, "frmCPU");
  s.cpuMonitor.left = cpu.integer("Left", 0);
  s.cpuMonitor.top = cpu.integer("Top", 0);

  const SectionReader recorder(registry, "Koki");
  s.recorder.caption = recorder.string("Caption", s.recorder.caption);
  s.recorder.autoInterval = recorder.boolean("Auto", false);

  s.itemEditor = readItemEditorPlace(registry);

  const SectionReader cipher(registry, "Cipher");
  s.cipher.key = cipher.string("Key", s.cipher.key);
  return s;
}

UserSettings::ItemEditor readItemEditorPlace(Registry& registry) {
  const SectionReader editor(registry, "frmEdit");
  return {editor.optionalInt("Left"), editor.optionalInt("Top")};
}

std::optional<RegistryError> writeItemEditorPlace(Registry& registry, int left, int top) {
  Writer w(registry);
  w.integer("frmEdit", "Left", left);
  w.integer("frmEdit", "Top", top);
  return w.result();
}

RecordWindowSettings readRecordWindowSettings(Registry& registry) {
  const SectionReader r(registry, "frmRStop");
  RecordWindowSettings s;
  s.interval = std::clamp(r.integer("speKankaku", 0), 0, 9999);
  s.autoInterval = r.boolean("radAuto", true) || !r.boolean("radKotei", false);
  s.content = r.boolean("radMouse", false) ? 1 : r.boolean("radKey", false) ? 2 : 0;
  if (r.boolean("radAll", true)) s.content = 0;
  s.nextHint = std::max(0, r.integer("PointStrNo", 0));
  s.noShow = r.boolean("chkNoShow", false);
  s.left = r.optionalInt("Left");
  s.top = r.optionalInt("Top");
  return s;
}

std::optional<RegistryError> writeRecordWindowSettings(Registry& registry,
                                                       const RecordWindowSettings& s) {
  Writer w(registry);
  w.integer("frmRStop", "speKankaku", s.interval);
  w.boolean("frmRStop", "radAuto", s.autoInterval);
  w.boolean("frmRStop", "radKotei", !s.autoInterval);
  w.boolean("frmRStop", "radAll", s.content == 0);
  w.boolean("frmRStop", "radMouse", s.content == 1);
  w.boolean("frmRStop", "radKey", s.content == 2);
  w.integer("frmRStop", "PointStrNo", s.nextHint);
  w.boolean("frmRStop", "chkNoShow", s.noShow);
  if (s.left) w.integer("frmRStop", "Left", *s.left);
  if (s.top) w.integer("frmRStop", "Top", *s.top);
  return w.result();
}

std::optional<RegistryError> writeUserSettings(Registry& registry, const GlobalSettings& settings) {
  const UserSettings& s = settings.user;
  Writer w(registry);
  if (s.form.left) w.integer("Form", "Left", *s.form.left);
  if (s.form.top) w.integer("Form", "Top", *s.form.top);
  w.integer("Form", "Width", s.form.width);
  w.integer("Form", "Height", s.form.height);
  w.boolean("Form", "btnOpera", s.form.btnOpera);
  w.integer("Form", "His1", s.form.his1);
  w.integer("Form", "His2", s.form.his2);
  w.integer("frmCPU", "Left", s.cpuMonitor.left);
  w.integer("frmCPU", "Top", s.cpuMonitor.top);
  w.boolean("Form", "AutoPush", s.form.autoPush);
  w.boolean("Form", "Backup", s.form.backup);
  w.text("Koki", "Caption", s.recorder.caption);
  w.boolean("Koki", "Auto", s.recorder.autoInterval);
  w.boolean("Form", "Wav", s.form.wav);
  w.boolean("Form", "Single", s.form.single);
  w.boolean("Form", "ReadFile", s.form.readFile);
  w.path("Form", "ReadFileName", s.form.readFileName);
  w.boolean("Form", "Debug", s.form.debug);
  w.boolean("Form", "AutoSave", s.form.autoSave);
  w.boolean("Form", "TuneTray", s.form.tuneTray);
  w.boolean("Form", "Lefthand", s.form.lefthand);
  w.boolean("TrayLunch", "OnOff", s.trayLauncher.on);
  w.text("TrayLunch", "TrayLaunchPopupHotkey", s.trayLauncher.popupHotkey);
  w.boolean("TrayLunch", "TrayLaunchPopupEnabled", s.trayLauncher.popupEnabled);
  w.path("Quillon", "DirStv", settings.machine.dirStv);
  w.path("Quillon", "DirQuillon", settings.machine.dirQuillon);
  w.path("Quillon", "FNameQuillon", settings.machine.fnameQuillon);
  return w.result();
}

std::optional<RegistryError> writeShortcutKeys(Registry& registry, const UserSettings& settings) {
  Writer w(registry);
  for (int i = 0; i < kAssignableCommands; ++i) {
    w.text("ShortCutKey", shortcutValueName(i), settings.shortcutKeys[i]);
  }
  return w.result();
}

}  // namespace quillon::shell
