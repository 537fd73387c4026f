#!/usr/bin/env bash
# Where the windows' frames stand on the screen, on a virtual X server of its own with openbox: on
# a first start (a configuration folder and a cache folder that are still empty, as after an
# install) and on the start after it, on a 1366 x 768 and on a 1600 x 1200 screen, the top-left
# corners of the frames of the main window, the model window (which comes up with a solid made
# from the ready-made square), the net window (F2) and the settings window (the model window's
# その他 → 色々な設定) are where start-up puts the windows' Left and Top, to the pixel: the
# frame's corner, title bar included, not the inside's. A frame is read as the window manager
# has it: the inside's corner (xwininfo) less the frame's left and top (_NET_FRAME_EXTENTS).
#
#   window_places.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool xprop xwininfo

# "x y" of the top-left corner of the frame of the window titled $1.
frame_corner() {
  local id x y extents
  id=$(window_id "$1")
  [ -n "$id" ] || fail "no window $1"
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [ -n "$extents" ] || fail "the window manager tells no frame of $1"
  set -- $extents
  echo "$((x - $1)) $((y - $3))"
}
# Whether the frame of the window $1 stands at ($2, $3), give or take a pixel.
frame_at() {
  local corner
  corner=$(frame_corner "$1")
  set -- $corner "$2" "$3"
  [ $(($1 - $3)) -ge -1 ] && [ $(($1 - $3)) -le 1 ] && [ $(($2 - $4)) -ge -1 ] && [ $(($2 - $4)) -le 1 ]
}
# The window manager may frame and place a new window a moment after it shows; a frame that stays
# elsewhere fails with the corner it has.
expect_frame() {  # what, title, x, y
  wait_s=10 wait_for frame_at "$2" "$3" "$4" ||
    fail "$run: the frame of the $1 is at ($(frame_corner "$2" | tr ' ' ,)), not at ($3,$4)"
  echo "$run: the $1's frame is at ($3,$4)"
}
# The title of the net window, which names the solid it shows.
net_title() { wmctrl -l | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, ""); print }' | grep -m 1 '展開図$' || true; }
net_shows() { [ -n "$(net_title)" ]; }
running() { kill -0 "$program_pid" 2>/dev/null; }
ended() { ! running; }

# One start with the places the windows are expected at: the main window, the net window, the
# model window and the settings window, each "x y".
check_start() {
  local main=($1) net=($2) model=($3) settings=($4)
  "$work/inst/kirevo2" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for shows "$title" || fail "$run: the main window did not come up"
  expect_frame "main window" "$title" "${main[@]}"
  make_square
  expect_frame "model window" "モデル画面" "${model[@]}"
  press_in "$title" F2                         # "展開図を見る(&D)"
  wait_for net_shows || fail "$run: no net window"
  expect_frame "net window" "$(net_title)" "${net[@]}"
  press_in "モデル画面" alt+q                    # "その他(&Q)"
  timeout 20 xdotool key --clearmodifiers e    # "色々な設定(&E)"
  wait_for shows "設定" || fail "$run: no settings window"
  expect_frame "settings window" "設定" "${settings[@]}"
  kill "$program_pid"
  wait_for ended || fail "$run: the program did not end"
  wait "$program_pid" 2>/dev/null || true
}

# A screen of the size $1 with openbox, and a home of its own whose configuration and cache folders
# start empty.
start_screen() {
  start_session "$1"
  rm -rf "$work/home/$1"
  export XDG_CACHE_HOME="$work/home/$1/cache" KIREVO_CONFIG_HOME="$work/home/$1/config"
  mkdir -p "$XDG_CACHE_HOME" "$KIREVO_CONFIG_HOME"
}
stop_screen() {
  kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
}

# On 1366 x 768 the main window would stand above the screen's top and goes to its first pixel row;
# on 1600 x 1200 it stands where the half of the screen puts it.
for places in "1366x768|135 1|176 1|551 1|159 17" "1600x1200|193 145|235 145|609 145|217 161"; do
  IFS='|' read -r screen main net model settings <<<"$places"
  start_screen "$screen"
  for run in "$screen first start" "$screen second start"; do
    check_start "$main" "$net" "$model" "$settings"
  done
  stop_screen
done
echo "passed"
