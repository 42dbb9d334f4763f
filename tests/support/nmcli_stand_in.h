#pragma once
// A stand-in for NetworkManager's nmcli, for the dial-up tests: NetworkManager
// cannot run in the test container (no system bus of its own, no devices to
// manage). A folder holding an `nmcli` script, to be put first on PATH, that
// records every call (each argument in brackets, one call a line, written at
// once) and keeps the active connections in a file, answering in nmcli's
// terse form.
// docs/platform-mapping.md says why this one system tool is stood in for.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quillon::test_support {

class NmcliStandIn {
 public:
  NmcliStandIn() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillon-nmcli-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    // profiles: "name<TAB>active line" for each connection "up" may start.
    std::ofstream(dir_ + "/nmcli") << R"(#!/bin/sh
here=$(dirname "$0")
# One write a call: a dial runs while the conditions list, and their lines
# must not interleave.
line=
for a in "$@"; do line="$line[$a]"; done
printf '%s\n' "$line" >> "$here/calls"
touch "$here/active"
case "$*" in
  "-t -e yes -f NAME,UUID,TYPE,STATE connection show --active")
    [ -f "$here/slow" ] && exec sleep 30
    cat "$here/active"; exit 0 ;;
esac
if [ "$1 $2 $3" = "connection up id" ] && [ $# -eq 4 ]; then
  tab=$(printf '\t')
  while IFS="$tab" read -r name line; do
    if [ "$name" = "$4" ]; then echo "$line" >> "$here/active"; exit 0; fi
  done < "$here/profiles"
  echo "Error: unknown connection '$4'." >&2; exit 10
fi
if [ "$1 $2 $3" = "connection down uuid" ] && [ $# -eq 4 ]; then
  grep -q -F ":$4:" "$here/active" || exit 10
  grep -v -F ":$4:" "$here/active" > "$here/active.new"; mv "$here/active.new" "$here/active"
  exit 0
fi
exit 2
)";
    ::chmod((dir_ + "/nmcli").c_str(), 0755);
    std::ofstream(dir_ + "/profiles");
  }
  ~NmcliStandIn() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  NmcliStandIn(const NmcliStandIn&) = delete;
  NmcliStandIn& operator=(const NmcliStandIn&) = delete;

  const std::string& dir() const { return dir_; }
  // PATH with the stand-in first.
  std::string path() const {
    const char* old = std::getenv("PATH");
    return dir_ + ":" + (old ? old : "/usr/bin:/bin");
  }
  // The active connections, in nmcli's terse lines.
  void setActive(const std::string& lines) const { std::ofstream(dir_ + "/active") << lines; }
  std::string active() const { return read("active"); }
  // A connection "connection up id NAME" can start, and the line it then adds.
  void addProfile(const std::string& name, const std::string& activeLine) const {
    std::ofstream(dir_ + "/profiles", std::ios::app) << name << '\t' << activeLine << '\n';
  }
  // Listing then takes 30 s.
  void makeSlow() const { std::ofstream(dir_ + "/slow"); }
  std::string calls() const { return read("calls"); }

 private:
  std::string read(const char* name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  std::string dir_;
};

}  // namespace quillon::test_support
