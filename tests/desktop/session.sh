# shellcheck shell=bash
# The pieces the desktop tests share: the waits, the user's folders of the test's own, a virtual X
# server with openbox, and finding windows by their titles. Sourced by a test that has set
# `work` (its scratch folder), `pids` (the processes to end at its end) and `wait_s`.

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
