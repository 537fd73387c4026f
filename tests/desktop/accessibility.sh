#!/usr/bin/env bash
# The program as a screen reader hears it: on a virtual X server of its own with openbox, inside
# a session bus of its own with the desktop's accessibility bus, the program is started from a
# scratch installation with the toolkit's accessibility on, and accessibility.py reads its tree
# from the accessibility bus: the main window's buttons by their names, its canvas and the cursor
# it describes, the library's thumbnails by the model each shows while the arrow keys move the
# mark, and the print menu's buttons.
#
#   accessibility.sh <program> <installation folder to copy>
#
# A bus that does not start fails the test and says which. Every wait is bounded; the folders the
# program, the toolkit and the buses write are the test's own, and every process the test starts
# (the buses' own among them) is ended at its end.
set -euo pipefail

program=$1
install_src=$2
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)
bus_launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
[ -x "$python" ] || python=python3

source "$here/session.sh"
need_tools Xvfb openbox wmctrl xdotool dbus-run-session gdbus "$python"
[ -x "$bus_launcher" ] || { echo "missing $bus_launcher (scripts/setup installs at-spi2-core)" >&2; exit 1; }
"$python" -c 'import pyatspi' 2>/dev/null ||
  { echo "missing pyatspi for $python (scripts/setup installs python3-pyatspi)" >&2; exit 1; }

# The second half runs inside the session bus (below); the first sets up the folders, starts the
# bus and, at the end, makes sure nothing the test started is left.
if [ "${KIREVO_A11Y_INSIDE:-}" != 1 ]; then
  work=$(new_scratch kirevo-a11y)
  # Every process started from here on carries this mark in its environment, the services the
  # buses start for it among them, so that none can be missed at the end.
  export KIREVO_A11Y_RUN="$work"
  marked_processes() {
    local env pid
    for env in /proc/[0-9]*/environ; do
      pid=$(basename "$(dirname "$env")")
      [ "$pid" = "$$" ] && continue
      grep -qzxF "KIREVO_A11Y_RUN=$work" "$env" 2>/dev/null && echo "$pid"
    done
    return 0
  }
  status=0
  cleanup() {
    local left pid
    left=$(marked_processes)
    local deadline=$((SECONDS + 10))
    while [ -n "$left" ] && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.2
      left=$(marked_processes)
    done
    if [ -n "$left" ]; then
      for pid in $left; do
        echo "FAIL: left behind: $pid $(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)" >&2
        kill "$pid" 2>/dev/null || true
      done
      [ "$status" -ne 0 ] || status=1
    fi
    rm -rf "$work"
    exit "$status"
  }
  trap cleanup EXIT
  trap 'exit 1' INT TERM

  use_own_user_folders
  export KIREVO_A11Y_INSIDE=1 KIREVO_A11Y_WORK="$work"
  dbus-run-session -- bash "$0" "$@" || status=$?
  if [ ! -e "$work/inside" ]; then
    echo "FAIL: the session bus did not start (dbus-run-session ended with status $status)" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
fi

# Inside the session bus.
work=$KIREVO_A11Y_WORK
: >"$work/inside"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAIL: no session bus address" >&2; exit 1; }
pids=()
cleanup() {
  local status=$?
  local i
  # The last started first: the program, then the accessibility bus, the window manager and the
  # X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    for log in program bus; do
      [ -s "$work/$log.log" ] || continue
      echo "--- $log output" >&2
      tail -n 30 "$work/$log.log" >&2
    done
  fi
  exit "$status"
}
trap cleanup EXIT
copy_installation "$program" "$install_src"

start_session

# The accessibility bus: its launcher answers on the session bus with the bus's address, and the
# bus's registry answers on that bus.
"$bus_launcher" --launch-immediately --a11y=1 >"$work/bus.log" 2>&1 &
launcher_pid=$!
pids+=("$launcher_pid")
# Asked only once the launcher holds its name: asking before would have the session bus start a
# second launcher of its own.
launcher_up() {
  kill -0 "$launcher_pid" 2>/dev/null || fail "the accessibility bus did not start ($bus_launcher ended)"
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true
}
wait_for launcher_up || fail "the accessibility bus did not start ($bus_launcher took no name on the session bus)"
a11y_address() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p"
}
has_a11y_bus() { [ -n "$(a11y_address)" ]; }
wait_for has_a11y_bus || fail "the accessibility bus did not start (no address from $bus_launcher)"
registry_answers() {
  gdbus call --address "$(a11y_address)" --dest org.a11y.atspi.Registry \
    --object-path /org/a11y/atspi/accessible/root \
    --method org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}
wait_for registry_answers || fail "the accessibility bus's registry does not answer"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/inst/kirevo2" >>"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for shows "KIREVO Professional" || fail "the main window did not come up"

timeout 300 "$python" "$here/accessibility.py" test "$program_pid" ||
  fail "the screen reader's reading differs (above)"
echo "passed"
