#include "shell/shell_link.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/command_words.h"

namespace quillon::shell {
namespace {

// A string value of the file: backslash and line breaks escaped.
std::string value(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace

void ShellLink::setTarget(std::string path) {
  target = std::move(path);
  const std::filesystem::path p(target);
  if (description.empty()) description = p.stem().string();
  if (workingFolder.empty()) workingFolder = p.parent_path().string();
}

std::string execArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  out += '"';
  return out;
}

std::string desktopEntry(const ShellLink& link) {
  std::string exec = execArgument(link.program);
  if (!link.arguments.empty()) exec += " " + link.arguments;
  exec += " " + execArgument(link.target);
  std::string out = "[Desktop Entry]\n";
  out += "Type=Application\n";
  out += "Version=1.0\n";
  out += "Name=" + value(link.name) + "\n";
  if (!link.description.empty()) out += "Comment=" + value(link.description) + "\n";
  out += "Exec=" + value(exec) + "\n";
  if (!link.workingFolder.empty()) out += "Path=" + value(link.workingFolder) + "\n";
  if (!link.icon.empty()) out += "Icon=" + value(link.icon) + "\n";
  out += "Terminal=false\n";
  if (!link.hotKey.none()) {
    out += "X-Quillon-Tessaly-HotKey=" + value(model::shortcutToText(link.hotKey)) + "\n";
  }
  if (link.show != ShellLink::Show::Normal) {
    out += std::string("X-Quillon-Tessaly-Show=") +
           (link.show == ShellLink::Show::Minimised ? "minimised" : "maximised") + "\n";
  }
  return out;
}

std::optional<std::string> writeShellLink(const ShellLink& link, const std::string& file) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << desktopEntry(link);
    if (!out.flush()) return "cannot write " + file;
  }
  std::error_code error;
  using std::filesystem::perms;
  std::filesystem::permissions(file,
                               perms::owner_all | perms::group_read | perms::group_exec |
                                   perms::others_read | perms::others_exec,
                               error);
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace quillon::shell

namespace quillon::shell {

std::string linkFolder(LinkPlace place, const std::string& desktop, const std::string& dataHome,
                       const std::string& configHome) {
  const std::filesystem::path data(dataHome), config(configHome);
  switch (place) {
    case LinkPlace::Desktop:
      return desktop;
    case LinkPlace::StartMenu:
      return (data / "applications").string();
    case LinkPlace::Startup:
      return (config / "autostart").string();
    case LinkPlace::ProgramGroup:
      break;
  }
  return (data / "applications" / "Quillon Tessaly").string();
}

}  // namespace quillon::shell

namespace quillon::shell {

std::optional<std::string> desktopAccelerator(const model::Shortcut& key) {
  std::string name;
  const int vk = key.key;
  if (vk >= 'A' && vk <= 'Z') {
    name = std::string(1, static_cast<char>(vk - 'A' + 'a'));
  } else if (vk >= '0' && vk <= '9') {
    name = std::string(1, static_cast<char>(vk));
  } else if (vk >= 0x70 && vk <= 0x87) {
    name = "F" + std::to_string(vk - 0x6F);
  } else if (vk >= 0x60 && vk <= 0x69) {
    name = "KP_" + std::to_string(vk - 0x60);
  } else {
    static const std::pair<int, const char*> kNames[] = {
        {0x08, "BackSpace"},   {0x09, "Tab"},    {0x0D, "Return"},      {0x13, "Pause"},
        {0x1B, "Escape"},      {0x20, "space"},  {0x21, "Page_Up"},     {0x22, "Page_Down"},
        {0x23, "End"},         {0x24, "Home"},   {0x25, "Left"},        {0x26, "Up"},
        {0x27, "Right"},       {0x28, "Down"},   {0x2D, "Insert"},      {0x2E, "Delete"},
        {0x6A, "KP_Multiply"}, {0x6B, "KP_Add"}, {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"},
        {0x6F, "KP_Divide"}};
    for (const auto& [code, text] : kNames) {
      if (code == vk) name = text;
    }
  }
  if (name.empty()) return std::nullopt;
  std::string out;
  if (key.shift) out += "<Shift>";
  if (key.ctrl) out += "<Control>";
  if (key.alt) out += "<Alt>";
  return out + name;
}

std::optional<platform::Keybinding> linkKeybinding(const ShellLink& link,
                                                   const std::string& entryFile) {
  const auto accelerator = desktopAccelerator(link.hotKey);
  if (!accelerator) return std::nullopt;
  // FNV-1a of the entry's path: one binding per entry file.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : entryFile) hash = (hash ^ c) * 1099511628211ull;
  char id[40];
  std::snprintf(id, sizeof id, "quillon-tessaly-%016llx", static_cast<unsigned long long>(hash));
  platform::Keybinding binding;
  binding.id = id;
  binding.name = link.name;
  binding.command = platform::shellQuoted({link.program});
  if (!link.arguments.empty()) binding.command += " " + link.arguments;
  binding.command += " " + platform::shellQuoted({link.target});
  binding.accelerator = *accelerator;
  return binding;
}

HotKeyRegistration registerLinkHotKey(const ShellLink& link, const std::string& entryFile,
                                      platform::DesktopKeybindings* keybindings) {
  if (link.hotKey.none()) return HotKeyRegistration::NoKey;
  const auto binding = linkKeybinding(link, entryFile);
  if (!binding || !keybindings || !keybindings->available() || !keybindings->bind(*binding)) {
    return HotKeyRegistration::NotRegistered;
  }
  return HotKeyRegistration::Registered;
}

}  // namespace quillon::shell
