#!/usr/bin/env bash
# The display going away under the program (an X server that dies, a session that ends): on a
# virtual X server of its own with openbox, the X server is ended while the program is idle with
# a model open, while a message box waits for its answer, and 0.05 s after はい to the
# overwrite question of a save of a large model (127 copies of the supplied house's body). Each
# time the program ends by itself with a status that is not 0 and no signal. After the save, the
# next start (on a new X server) leaves the package's pair whole: the old pair or the new one,
# with no hidden file of the save left beside it. Where sway is installed, the same for an idle
# program on the compositor's X server and on Wayland itself when the compositor ends.
#
#   display_ends.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool lha python3 cmp

mkdir -p "$work/model" "$work/saved"
(cd "$work/model" && lha -xq "$work/inst/model/house+8.lzh") || fail "the supplied house did not unpack"
house="$work/model/house.tmo"
house_caption="モデル「赤い屋根の家」"

# A model of `count` copies of the largest solid of the model file `from`, laid out on a grid.
# A model file is "TMOD", the part records (a byte, 0, then 20 big-endian 16-bit rows: row 0 the
# solid's slot, rows 1 and 3 the place, rows 10 to 15 the joins), 0xFF, the solids (0x99 four
# times, the slot, 0, a 32-byte name, their rows), 0x77 four times and the texts.
many_copies() {  # from, to, count
  python3 - "$@" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = int(sys.argv[3])
solid_mark, end_mark = b"\x99" * 4, b"\x77" * 4
assert data.startswith(b"TMOD")
at, parts = 4, []
while data[at] != 0xFF:
    parts.append(list(struct.unpack(">20h", data[at + 2:at + 42])))
    at += 42
solids, at = {}, at + 1
while data.startswith(solid_mark, at):
    rows_at = end = at + 38
    while not (data.startswith(solid_mark, end) or data.startswith(end_mark, end)):
        end += 2
    solids[data[at + 4]] = data[rows_at:end]
    at = end
assert data.startswith(end_mark, at)
slot = max(solids, key=lambda s: len(solids[s]))
part = next(p for p in parts if p[0] == slot)
side = next(s for s in range(1, count + 1) if s * s >= count)
out = bytearray(b"TMOD")
for k in range(count):
    row = part[:10] + [0] * 6 + part[16:]
    row[0] = k + 1
    row[1] = part[1] + (k % side - side // 2) * 40
    row[3] = part[3] + (k // side - side // 2) * 40
    out += bytes([k, 0]) + struct.pack(">20h", *row)
out.append(0xFF)
for k in range(count):
    out += solid_mark + bytes([k + 1, 0]) + ("c%d" % (k + 1)).encode().ljust(32, b"\0")
    out += solids[slot]
out += data[at:]
open(sys.argv[2], "wb").write(out)
EOF
}
big="$work/model/many.tmo"
many_copies "$house" "$big" 127 || fail "the large model could not be made"

# A sanitizer's report of a fault ends the program by a signal, as the fault would without it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=1"
# The program with the model file $1, if given, open in the model window.
start_program() {  # the program's arguments
  "$work/inst/kirevo2" "$@" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for shows "$title" || fail "the main window did not come up"
  [ $# -eq 0 ] || wait_for shows "$house_caption" || fail "the model did not come up in the model window"
}
ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Ends the display's server (the X server, else the process $2) and waits for the program to end
# by itself; $1 names the case. The end must carry a status other than 0 and no signal (a status
# of 128 or more is the shell's word for a signal).
end_display() {  # what[, the display's server]
  local server=${2:-$xvfb_pid}
  kill "$server"
  wait_for ended || fail "$1: the program still runs after its display went away"
  local status=0
  wait "$program_pid" || status=$?
  wait "$server" 2>/dev/null || true
  [ -n "${2:-}" ] || wait "$openbox_pid" 2>/dev/null || true
  echo "$1: the program ended with status $status"
  [ "$status" -ne 0 ] || fail "$1: the program ended with status 0 though its display went away"
  [ "$status" -lt 128 ] || fail "$1: the program ended by signal $((status - 128))"
}

# The model saved from the main window: Ctrl+S, the first genre in ジャンル's list, ＯＫ, the
# name typed into the save dialog's field.
save_as() {  # name (a path without the genre and the extension)
  # On a busy machine the keys may reach the main window before it takes them: they are sent
  # again until the genre dialog shows.
  local try
  for try in 1 2 3 4; do
    press_in "$title" ctrl+s
    wait_s=20 wait_for shows "ジャンル" && break
  done
  shows "ジャンル" || fail "no genre dialog after Ctrl+S"
  press_in "ジャンル" Down
  timeout 20 xdotool key --clearmodifiers Tab space
  wait_for shows "モデルの保存" || fail "no save dialog after the genre"
  press_in "モデルの保存" ctrl+a
  timeout 20 xdotool type --delay 20 "$1"
  timeout 20 xdotool key --clearmodifiers Return
}
# The files of the package saved as "$work/saved/many", all of them, hidden ones included.
saved_files() { (cd "$work/saved" && ls -A); }
saved_pair() { archive=$(ls "$work/saved"/many+*.lzh 2>/dev/null | head -n 1); thumbnail=${archive%.lzh}.jpg; }
pair_saved() { saved_pair; [ -n "$archive" ] && [ -s "$thumbnail" ] && [ "$(saved_files | wc -l)" = 2 ]; }

# 1. Idle, with the house open, saved once so that a pair is in place for the save below.
start_session
start_program "$house"
save_as "$work/saved/many"
wait_for pair_saved || fail "the first save left no pair: $(saved_files | tr '\n' ' ')"
cp "$archive" "$work/old.lzh"
cp "$thumbnail" "$work/old.jpg"
sleep 1
end_display "idle"

# 2. A message box waiting for its answer: the quit question of the main window's close box.
start_session
start_program "$house"
wmctrl -c "$title"
wait_for shows "確認" || fail "no quit question after the close box"
end_display "the quit question up"

# 3. The save of the large model over the pair: はい to the overwrite question; the display
# ends 0.05 s after it.
start_session
start_program "$big"
save_as "$work/saved/many"
wait_for shows "紙凪" || fail "no overwrite question"
box=$(window_id "紙凪")
timeout 20 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || wmctrl -i -a "$box"
timeout 20 xdotool key --clearmodifiers Return sleep 0.05
end_display "a save under way"

# The next start puts a stopped save right; the pair is then the old one or the new one, whole.
start_session
start_program
saved_pair
[ -n "$archive" ] || fail "no package after the next start: $(saved_files | tr '\n' ' ')"
[ "$(saved_files | wc -l)" = 2 ] ||
  fail "more than the pair after the next start: $(saved_files | tr '\n' ' ')"
if cmp -s "$archive" "$work/old.lzh"; then
  cmp -s "$thumbnail" "$work/old.jpg" || fail "the old package stands with another thumbnail"
  echo "the next start: the old pair"
else
  lha -tq "$archive" >/dev/null 2>&1 || fail "the new package does not test whole"
  ! cmp -s "$thumbnail" "$work/old.jpg" || fail "the new package stands with the old thumbnail"
  python3 - "$thumbnail" <<'EOF' || fail "the new thumbnail is no whole JPEG file"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data.startswith(b"\xff\xd8") and data.rstrip(b"\0").endswith(b"\xff\xd9") else 1)
EOF
  echo "the next start: the new pair"
fi
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true

# 4. On a Wayland desktop, where sway is installed: the program idle on the compositor's X server,
# then on Wayland itself, and the compositor ends.
if ! command -v sway >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "sway is not installed: the Wayland desktop is left out"
  echo "passed"
  exit 0
fi
need_tools swaymsg unshare
for on in "sway's X server" "Wayland under sway"; do
  start_sway
  [ "$on" != "sway's X server" ] || export DISPLAY="$x_display"
  "$work/inst/kirevo2" "$house" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for on_desktop "$house_caption" || fail "on $on: the model did not come up"
  sleep 1
  end_display "idle on $on" "$sway_pid"
  unset DISPLAY
done
echo "passed"
