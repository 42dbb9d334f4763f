#include "shell/launcher_file.h"

#include <cstddef>

namespace quillon::shell {
namespace {

struct Line {
  std::size_t depth;
  std::string text;
};

std::vector<Line> linesOf(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t tabs = 0;
    while (tabs < line.size() && line[tabs] == '\t') ++tabs;
    lines.push_back({tabs, std::string(line.substr(tabs))});
    start = end + 1;
  }
  return lines;
}

// Builds the entries of one level at `depth` into `out`, starting at `next`.
void build(const std::vector<Line>& lines, std::size_t& next, std::size_t depth,
           std::vector<LauncherEntry>& out) {
  LauncherEntry* previous = nullptr;
  while (next < lines.size()) {
    const Line& line = lines[next];
    if (line.depth < depth) return;
    if (line.depth > depth && previous) {
      // `previous` stays: a later line between the two depths (only in
      // files the editor did not write) joins the same submenu.
      build(lines, next, line.depth, previous->children);
      continue;
    }
    // Same depth, or deeper with nothing to nest under: an entry here.
    out.push_back({line.text, {}});
    previous = &out.back();
    ++next;
  }
}

void write(const std::vector<LauncherEntry>& entries, std::size_t depth, std::string& out) {
  for (const LauncherEntry& e : entries) {
    out.append(depth, '\t');
    out += e.text;
    out += "\r\n";
    write(e.children, depth + 1, out);
  }
}

}  // namespace

std::vector<std::string> splitLauncherText(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t semicolon = text.find(';', start);
    fields.emplace_back(text.substr(start, semicolon - start));
    if (semicolon == std::string_view::npos) return fields;
    start = semicolon + 1;
  }
}

std::string launcherCaption(std::string_view text) { return splitLauncherText(text)[0]; }

std::string launcherPath(std::string_view text) {
  const auto fields = splitLauncherText(text);
  return fields.size() > 1 ? fields[1] : std::string();
}

std::vector<LauncherEntry> parseLauncherFile(std::string_view bytes) {
  const std::vector<Line> lines = linesOf(bytes);
  std::vector<LauncherEntry> entries;
  std::size_t next = 0;
  build(lines, next, 0, entries);
  return entries;
}

std::string writeLauncherFile(const std::vector<LauncherEntry>& entries) {
  std::string out;
  write(entries, 0, out);
  return out;
}

}  // namespace quillon::shell
