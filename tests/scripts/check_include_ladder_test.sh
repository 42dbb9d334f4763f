#!/usr/bin/env bash
# scripts/check-include-ladder on small source trees: quiet and 0 on a tree that
# keeps to the ladder, and on that tree with one wrong include added, 1 and
# exactly that include named with its file and line.
#   tests/scripts/check_include_ladder_test.sh [CHECK]
set -euo pipefail

check="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-include-ladder}"
tmp="$(mktemp -d -t quillon-ladder-test.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
  printf 'FAIL %s\n' "$*" >&2
  failures=$((failures + 1))
}

# A tree that keeps every rule, including the ones that look close to breaking.
good_tree() {
  local src="$1"
  mkdir -p "$src"/{platform/{posix,x11,qt,sim},model,ops/expression,targeting,recognition}
  mkdir -p "$src"/{player,shell,ui,app,bootstrap,tools/stvtool}
  printf '#pragma once\n#include <vector>\n' >"$src/platform/files.h"
  printf '#include "platform/files.h"\n' >"$src/platform/posix/posix_files.h"
  printf '#include "platform/posix/posix_files.h"\n#include "platform/x11/x11_input.h"\n#include <X11/Xlib.h>\n' \
    >"$src/platform/x11/x11_input.cpp"
  printf '#include "platform/files.h"\n' >"$src/platform/x11/x11_input.h"
  printf '#include "platform/qt/qt_clipboard.h"\n#include <QtGui/QClipboard>\n' >"$src/platform/qt/qt_clipboard.cpp"
  printf '#include "platform/files.h"\n' >"$src/platform/sim/sim_files.h"
  printf '#include "platform/files.h"\n// #include "ui/main_window.h"\n' >"$src/model/macro_file.h"
  printf '#include "model/macro_file.h"\n#include "ops/expression/scanner.h"\n#include "local.h"\n' \
    >"$src/ops/expression/parser.cpp"
  printf '#include "model/macro_file.h"\n' >"$src/targeting/window_finder.h"
  printf '#include "targeting/window_finder.h"\n#include "ops/expression/parser.h"\n' \
    >"$src/recognition/image_step.h"
  printf '#include "recognition/image_step.h"\n' >"$src/player/player.h"
  printf '#include "ops/value_steps.h"\n#include "platform/posix/posix_files.h"\n' >"$src/shell/settings_file.h"
  printf '#include "shell/settings_file.h"\n#include "player/player.h"\n#include "platform/x11/x11_input.h"\n#include "platform/qt/qt_clipboard.h"\n' \
    >"$src/ui/main_window.cpp"
  printf '#include "ui/main_window.h"\n#include "platform/qt/qt_clipboard.h"\n#include "platform/x11/x11_input.h"\n' \
    >"$src/app/stavo_main.cpp"
  printf '#include "bootstrap/error_line.h"\n#include "platform/posix/posix_files.h"\n' \
    >"$src/bootstrap/kelvane_main.cpp"
  printf '#include "macro_check.h"\n#include "model/macro_file.h"\n#include "platform/files.h"\n' \
    >"$src/tools/stvtool/main.cpp"
}

good_tree "$tmp/good"
out="$(cd "$tmp" && "$check" good 2>&1)" && status=0 || status=$?
[ "$status" = 0 ] || fail "good tree: exit $status, not 0"
[ -z "$out" ] || fail "good tree: said $out"

# One wrong include each: the file it goes into, and what the check must say.
n=0
while read -r file include message; do
  [ -n "$file" ] || continue
  case_dir="$tmp/case$((++n))"
  good_tree "$case_dir"
  mkdir -p "$(dirname "$case_dir/$file")"
  { echo "// a comment line"; echo "#include $include"; } >>"$case_dir/$file"
  line="$(wc -l <"$case_dir/$file")"
  want="$case_dir/$file:$line: $message"
  out="$("$check" "$case_dir/" 2>&1)" && status=0 || status=$?
  [ "$status" = 1 ] || fail "$file including $include: exit $status, not 1"
  [ "$out" = "$want" ] || fail "$file including $include:
  said: $out
  want: $want"
done <<'EOF'
model/a.h                   "player/b.h"                  model includes player/b.h which is above it
ops/expression/parser.cpp   "player/b.h"                  ops includes player/b.h which is above it
targeting/window_finder.h   "recognition/match.h"         targeting includes recognition/match.h which is above it
shell/settings_file.h       "ui/main_window.h"            shell includes ui/main_window.h which is above it
model/a.h                   <player/b.h>                  model includes player/b.h which is above it
player/player.h             "platform/x11/x11_input.h"    player includes platform/x11/x11_input.h which only ui and app may include
platform/files.h            "platform/x11/x11_input.h"    platform includes platform/x11/x11_input.h which only ui and app may include
platform/x11/x11_input.cpp  "platform/qt/qt_clipboard.h"  platform/x11 includes platform/qt/qt_clipboard.h which only ui and app may include
ui/main_window.cpp          "platform/sim/sim_files.h"    ui includes platform/sim/sim_files.h which nothing else may include
bootstrap/kelvane_main.cpp  "model/macro_file.h"          bootstrap includes model/macro_file.h but bootstrap may include only platform
tools/stvtool/main.cpp      "ops/value_steps.h"           tools/stvtool includes ops/value_steps.h but tools/stvtool may include only model and platform
ops/value_steps.h           "oops/value_steps.h"          ops includes oops/value_steps.h which is not on the ladder
newthing/sub/a.cpp          "model/macro_file.h"          newthing includes model/macro_file.h but newthing is not on the ladder
EOF

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "check-include-ladder: good tree and $n wrong includes pass"
