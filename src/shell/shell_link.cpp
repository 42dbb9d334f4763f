#include "shell/shell_link.h"

#include <filesystem>
#include <fstream>
#include <system_error>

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
  std::filesystem::permissions(file, perms::owner_all | perms::group_read | perms::group_exec |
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
