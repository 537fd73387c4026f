# shellcheck shell=bash
# The pieces the desktop tests share: the waits, the user's folders of the test's own, a virtual X
# server with openbox, finding windows by their titles, clicks and keys. Sourced by a test, which
# sets `work` (its scratch folder), `pids` (the processes to end at its end) and `wait_s` before
# it calls them, or has `begin_program_test` set the first two.

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows:" >&2
    wmctrl -l >&2 || true
  fi
  exit 1
}

# Runs the check named by its arguments every 0.2 s until it holds; false after `wait_s` seconds.
wait_for() {
  local deadline=$((SECONDS + wait_s))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# The user's folders, so nothing of the real user's configuration is read or written; no print
# service, so the machine's printers stay out of the test and the PDF printer is the one printer
# there is.
use_own_user_folders() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
  export CUPS_SERVER="$work/no-print-service.sock"
  unset LPDEST PRINTER
}

# Stops the test, saying which, when a tool it needs is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)" >&2; exit 1; }
  done
}

# A new folder for one run of a test, named after it, under KIREVO_SCRATCH (else TMPDIR or /tmp).
new_scratch() {
  local scratch=${KIREVO_SCRATCH:-${TMPDIR:-/tmp}}
  mkdir -p "$scratch"
  mktemp -d "$scratch/$1.XXXXXX"
}

# The installation the program runs from, "$work/inst": a copy of the installation folder $2
# with the program $1, which writes its temporary folder beside itself.
copy_installation() {
  mkdir -p "$work/inst"
  cp -r "$2/." "$work/inst/"
  cp -l "$1" "$work/inst/kirevo2" 2>/dev/null || cp "$1" "$work/inst/kirevo2"
}

# For a test of the program run from a scratch installation: the tools it needs, its scratch
# folder `work` (under KIREVO_SCRATCH), the processes `pids` ended and the folder removed at its
# end (the program's output, "$work/program.log", shown when it failed), the user's folders of
# its own, and the installation "$work/inst": a copy of the installation folder with the
# program, which writes its temporary folder beside itself.
begin_program_test() {  # program, installation folder to copy, tools needed
  local program=$1 install_src=$2
  shift 2
  need_tools "$@"
  work=$(new_scratch kirevo-desktop)
  pids=()
  trap end_program_test EXIT
  use_own_user_folders
  copy_installation "$program" "$install_src"
}
end_program_test() {
  local status=$? pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ] && [ -f "$work/program.log" ]; then
    echo "--- program output" >&2
    tail -n 40 "$work/program.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}

# A virtual X server on a display number nobody uses (the server picks it and tells it), and
# openbox on it.
start_session() {
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  has_display() { [ -s "$work/display" ]; }
  wait_for has_display || fail "the X server did not start"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wm_runs() { wmctrl -m >/dev/null 2>&1; }
  wait_for wm_runs || fail "the window manager did not start"
}

# The id of the window whose title is exactly $1 (empty when there is none).
window_id() { wmctrl -l 2>/dev/null | awk -v t="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == t) print id }' | head -n 1; }
shows() { [ -n "$(window_id "$1")" ]; }
gone() { [ -z "$(window_id "$1")" ]; }

# The ids of the processes that run the program file $1.
processes_of() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$1" ] && basename "$(dirname "$exe")"
  done
  return 0
}

# Whether a window's title contains $1.
title_like() { wmctrl -l 2>/dev/null | awk -v t="$1" '{ $1 = $2 = $3 = ""; if (index($0, t)) found = 1 } END { exit !found }'; }
place_of() {  # window title: "x y" of its top-left corner as the window manager has it
  wmctrl -lG 2>/dev/null | awk -v t="$1" '{ x = $3; y = $4; $1 = $2 = $3 = $4 = $5 = $6 = $7 = ""; sub(/^ +/, ""); if ($0 == t) print x, y }' | head -n 1
}
click_in() {  # window title, x, y inside the window
  local geometry
  geometry=$(place_of "$1")
  [ -n "$geometry" ] || fail "no window $1 to click in"
  set -- $geometry "$2" "$3"
  xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
}
press_in() {  # window title, key
  local id
  id=$(window_id "$1")
  timeout 20 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || wmctrl -i -a "$id"
  timeout 20 xdotool key --clearmodifiers "$2"
}
# The title of the window that has the keyboard, as the window manager has it.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null; }
