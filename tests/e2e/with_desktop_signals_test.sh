#!/usr/bin/env bash
# tests/e2e/with-desktop gives its command a desktop of its own, exits with the
# command's status, and ends the command first and then the whole desktop, both
# when the command exits and within two seconds of a TERM or an INT to it.
#   tests/e2e/with_desktop_signals_test.sh [HARNESS]
set -euo pipefail

harness="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/with-desktop}"
tmp="$(mktemp -d -t quillon-desktop-test.XXXXXX)"
failures=0
launcher=""
for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$l" ] && launcher="$l" && break
done

fail() {
  printf 'FAIL %s\n' "$*" >&2
  failures=$((failures + 1))
}

# The command run on the desktop. It starts a child and an orphan that leaves
# its process tree but stays in its session, writes down what it sees, then
# sleeps or, once the test says so, exits with the status it is given.
cat >"$tmp/command" <<'EOF'
#!/usr/bin/env bash
set -eu
out="$1" after="$2"
sleep 300 &
(sleep 300 & echo "$!" >"$out/orphan")
read -r line || line=""
{
  env
  echo "STDIN=$line"
  a11y="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null || true)"
  echo "A11Y_BUS=${a11y#"${a11y%%[! ]*}"}"
} >"$out/seen"
echo "from the command"
echo "$$" >"$out/ready.tmp"
mv "$out/ready.tmp" "$out/ready"
if [ "$after" = sleep ]; then exec sleep 300; fi
if [ "$after" = stubborn ]; then trap "" TERM INT HUP; exec sleep 300; fi
for _ in $(seq 1 600); do [ -e "$out/go" ] && break; sleep 0.05; done
exit "$after"
EOF
chmod +x "$tmp/command"

# Still running: same start time as recorded, and not a zombie.
running() {
  local pid="$1" start="$2" stat fields
  stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 1
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" != Z ] && [ "${fields[19]}" = "$start" ]
}

# The recorded processes still running, as "pid name" lines.
leftovers() {
  local pid start name
  while read -r pid start name; do
    if running "$pid" "$start"; then echo "$pid $name"; fi
  done <"$1/procs"
}

# Whatever a failing case left behind is ended here so that it does not leak.
reap_all() {
  local dir pid name
  for dir in "$tmp"/*/; do
    [ -f "$dir/procs" ] || continue
    leftovers "$dir" | while read -r pid name; do kill -KILL "$pid" 2>/dev/null || true; done
  done
  rm -rf "$tmp"
}
trap reap_all EXIT

# Starts the harness for one case in a folder of its own, with a line on its
# standard input; INT is not ignored by it even though it runs in the background.
start() {
  local label="$1" after="$2"
  mkdir "$tmp/$label"
  echo "$label" >"$tmp/$label/stdin"
  (
    trap - INT
    exec env -u QUILLON_DESKTOP_BUS "$harness" "$tmp/command" "$tmp/$label" "$after" \
      <"$tmp/$label/stdin" >"$tmp/$label/stdout" 2>"$tmp/$label/stderr"
  ) &
  harness_pid=$!
}

# "pid start-time name" of the process and all under it.
record_tree() {
  local pid name stat fields
  ps -e -o pid=,ppid=,comm= | awk -v root="$1" '
    { parent[$1] = $2; name[$1] = $3 }
    END {
      for (p in parent) {
        for (q = p; q in parent && q != root && q > 1; q = parent[q]);
        if (q == root) print p, name[p]
      }
    }' | while read -r pid name; do
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
    read -ra fields <<<"${stat##*) }"
    echo "$pid ${fields[19]} $name"
  done
}

# The name of the recorded process listening on a unix socket, given by its
# path or by a D-Bus address.
listener() {
  local procs="$1" socket="$2" inode pid start name
  socket="$(sed -E 's/^unix:(path|abstract)=([^,;]*).*/\2/' <<<"$socket")"
  for inode in $(awk -v s="$socket" '$4 == "00010000" && ($8 == s || $8 == "@" s) { print $7 }' \
      /proc/net/unix); do
    while read -r pid start name; do
      if find "/proc/$pid/fd" -lname "socket:\\[$inode\\]" 2>/dev/null | grep -q .; then
        echo "$name"
        return
      fi
    done <"$procs"
  done
}

# Waits until the command is up, then records the harness's processes and the
# orphan, and checks that the command runs on the desktop those processes make.
wait_ready() {
  local dir="$1" label command display want
  label="$(basename "$dir")"
  for _ in $(seq 1 600); do
    [ -f "$dir/ready" ] && break
    kill -0 "$harness_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -f "$dir/ready" ]; then
    fail "$label: the desktop did not come up:"
    cat "$dir/stderr" >&2
    kill -KILL "$harness_pid" 2>/dev/null || true
    return 1
  fi
  command="$(cat "$dir/ready")"
  { record_tree "$harness_pid"; record_tree "$(cat "$dir/orphan")"; } >"$dir/procs"

  grep -q "^$command " "$dir/procs" || fail "$label: the command is not under the harness"
  grep -q "^$(cat "$dir/orphan") " "$dir/procs" || fail "$label: the orphan was not recorded"
  seen() { sed -n "s/^$1=//p" "$dir/seen"; }
  display="$(seen DISPLAY)"
  [ "$(listener "$dir/procs" "/tmp/.X11-unix/X${display#:}")" = Xvfb ] ||
    fail "$label: display '$display' is not served by an Xvfb under the harness"
  [ "$(listener "$dir/procs" "$(seen DBUS_SESSION_BUS_ADDRESS)")" = dbus-daemon ] ||
    fail "$label: the session bus is not a dbus-daemon under the harness"
  if [ -n "$launcher" ]; then
    [ "$(listener "$dir/procs" "$(seen A11Y_BUS)")" = dbus-daemon ] ||
      fail "$label: the accessibility bus '$(seen A11Y_BUS)' is not a dbus-daemon under the harness"
    grep -q ' at-spi-bus-laun$' "$dir/procs" || fail "$label: no at-spi-bus-launcher under the harness"
  fi
  grep -q ' openbox$' "$dir/procs" || fail "$label: no openbox under the harness"
  for want in "QUILLON_TEST_DESKTOP=$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      QUILLON_DESKTOP_BUS=1 "STDIN=$label"; do
    grep -qxF "$want" "$dir/seen" || fail "$label: the command does not see $want"
  done
  grep -qxF "from the command" "$dir/stdout" || fail "$label: the command's output is not on stdout"
}

# Waits for the harness to end (at most SECONDS seconds) and checks its status
# and that nothing it started is left.
expect_end() {
  local dir="$1" seconds="$2" want="$3" label deadline status left
  label="$(basename "$dir")"
  deadline=$(($(date +%s%N) + seconds * 1000000000))
  while kill -0 "$harness_pid" 2>/dev/null || [ -n "$(leftovers "$dir")" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || break
    sleep 0.05
  done
  if kill -0 "$harness_pid" 2>/dev/null; then
    fail "$label: the harness still runs after ${seconds}s"
    kill -KILL "$harness_pid" 2>/dev/null || true
  fi
  status=0
  wait "$harness_pid" || status=$?
  [ "$status" = "$want" ] || fail "$label: the harness exited with $status, not $want"
  left="$(leftovers "$dir")"
  [ -z "$left" ] || fail "$label: left running after ${seconds}s: $(tr '\n' ' ' <<<"$left")"
}

# Signals ignored when a script starts stay ignored in it, whatever it traps.
ignored="0x$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)"
# A signal while the command runs: everything is gone within two seconds, also
# when the command itself ignores the signal.
while read -r label signal after want; do
  if [ "$signal" = INT ] && ((ignored & 2)); then
    echo "skipped $label: this test was started with INT ignored, so the harness cannot trap it"
    continue
  fi
  start "$label" "$after"
  wait_ready "$tmp/$label" || continue
  kill "-$signal" "$harness_pid"
  expect_end "$tmp/$label" 2 "$want"
done <<EOF
term     TERM sleep    143
int      INT  sleep    130
stubborn TERM stubborn 143
EOF

# The command ends by itself: its status is the harness's, and nothing is left.
start exit3 3
if wait_ready "$tmp/exit3"; then
  touch "$tmp/exit3/go"
  expect_end "$tmp/exit3" 10 3
fi

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "with-desktop: desktop, exit status and signals pass"
