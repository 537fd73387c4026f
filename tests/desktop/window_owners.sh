#!/usr/bin/env bash
# Which window each window belongs to, as the window manager is told (WM_TRANSIENT_FOR, read with
# xprop), on a virtual X server of its own with openbox: every window shown modally (the
# question after a ready-made square, the name dialog, the library, the print menu from the main
# and from the model window, the print-size dialog) belongs to the window that showed it, the model window to none, and a click
# on the main window's background stacks it above the model window. Minimising the main window
# with the model window and the modal print menu open, and again with the model window and the
# thickness dialog, then restoring it, shows those windows again in the normal state with the
# main window still restored. The program runs on X11 although a Wayland display is named too,
# and a web link's opener (a stand-in xdg-open) gets the user's environment without the
# program's choice of window system.
#
#   window_owners.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool xprop

start_session

# A stand-in for the desktop's opener: it writes the environment it was started with.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
env > '$work/opener.env'
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# A Wayland desktop's second display that does not answer: the program still runs on the X server.
WAYLAND_DISPLAY=no-such-wayland-display "$work/inst/kirevo2" >>"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for shows "$title" || fail "the main window did not come up"
main_id=$(window_id "$title")

# The window $1 belongs to, as a number (0: none).
owner_of() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] || fail "no window $1"
  xprop -id "$id" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p' |
    { read -r owner && echo $((owner)) || echo 0; }
}
belongs_to() {  # window, owner's title
  local owner
  owner=$(owner_of "$1")
  [ "$owner" = $(($(window_id "$2"))) ] || fail "the window $1 belongs to $(printf '0x%x' "$owner"), not to $2 ($(window_id "$2"))"
}
belongs_to_none() {
  [ "$(owner_of "$1")" = 0 ] || fail "the window $1 belongs to $(printf '0x%x' "$(owner_of "$1")")"
}
# Whether the window manager has the window $1 minimised (WM_STATE Iconic).
minimised() { xprop -id "$(window_id "$1")" WM_STATE | grep -q 'window state: Iconic'; }
normal() { xprop -id "$(window_id "$1")" WM_STATE | grep -q 'window state: Normal'; }
# Whether the window $1 stands above the window $2 (_NET_CLIENT_LIST_STACKING, bottom first).
stacked_above() {
  local list upper lower
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  upper=$(($(window_id "$1")))
  lower=$(($(window_id "$2")))
  local seen_lower=0 id
  for id in $list; do
    [ $((id)) = "$lower" ] && seen_lower=1
    [ $((id)) = "$upper" ] && [ "$seen_lower" = 1 ] && return 0
  done
  return 1
}

# The web link of the help menu's third entry (the video about the program).
press_in "$title" alt+h
timeout 20 xdotool key --clearmodifiers Down Down Return
opened() { [ -s "$work/opener.env" ]; }
wait_for opened || fail "the web link did not reach the opener"
! grep -q '^QT_QPA_PLATFORM=' "$work/opener.env" ||
  fail "the opener was started with $(grep '^QT_QPA_PLATFORM=' "$work/opener.env")"
grep -q "^DISPLAY=$DISPLAY\$" "$work/opener.env" &&
  grep -q '^WAYLAND_DISPLAY=no-such-wayland-display$' "$work/opener.env" ||
  fail "the opener did not get the user's displays"
echo "the program ran on X11 and its opener got the user's environment"

# A ready-made square: its question and the name dialog belong to the main window.
click_in "$title" 75 231                      # "Dravex 四角"
wait_for shows "紙凪" || fail "no question after the square"
belongs_to "紙凪" "$title"
press_in "紙凪" Return                         # "立体にしますか？" Yes
wait_for shows "入力" || fail "no name dialog"
belongs_to "入力" "$title"
press_in "入力" Return
wait_for gone "入力" || fail "the name dialog stayed"
wait_for shows "モデル画面" || fail "the model window did not come up with the solid"
belongs_to_none "モデル画面"
belongs_to_none "$title"
click_in "$title" 48 108                      # "モデル一覧を表示(選んでみよう)"
wait_for shows "Model View" || fail "no library"
belongs_to "Model View" "$title"
wmctrl -c "Model View"
wait_for gone "Model View" || fail "the library stayed after its close box"
echo "the question, the name dialog and the library belong to the main window, the model window to none"

# A click on the main window's background: both come to the front, the main window on top.
click_in "$title" 5 300
main_on_top() { stacked_above "$title" "モデル画面"; }
wait_for main_on_top || fail "after a click on its background the main window is not above the model window"
echo "a click on the main window's background puts it above the model window"

# The print menu from the main window belongs to it; from the model window, to the model window,
# and stays above it after a click on the model window.
click_in "$title" 31 144                      # "図面作成(図面を印刷しよう)"
wait_for shows "印刷" || fail "no print menu from the main window"
belongs_to "印刷" "$title"
# The print-size dialog, which the print menu shows once it has hidden itself, belongs to the
# window the print menu was shown from.
click_in "印刷" 81 76                          # "全部印刷"
wait_for shows "展開図の大きさを変更" || fail "no print-size dialog"
belongs_to "展開図の大きさを変更" "$title"
wmctrl -c "展開図の大きさを変更"
wait_for gone "展開図の大きさを変更" || fail "the print-size dialog stayed after its close box"
wait_for gone "印刷" || fail "the print menu came back after the print-size dialog"
click_in "モデル画面" 40 430                   # the model window's "図面作成(図面を印刷しよう)"
wait_for shows "印刷" || fail "no print menu from the model window"
belongs_to "印刷" "モデル画面"
click_in "モデル画面" 300 200
sleep 1
stacked_above "印刷" "モデル画面" || fail "the print menu went below the model window after a click on it"
wmctrl -c "印刷"
wait_for gone "印刷" || fail "the print menu stayed after its close box"
echo "the print menu and the print-size dialog belong to the window the print menu was opened from"

# Minimising and restoring the main window: the tool windows it hides (the windows before "--")
# and the modal windows it leaves to the window manager (after it) come back, in the normal
# state, and the main window stays restored.
minimise_and_restore() {
  timeout 20 xdotool windowminimize "$main_id"
  main_minimised() { minimised "$title"; }
  wait_for main_minimised || fail "the main window was not minimised"
  local w hidden=()
  while [ "$1" != -- ]; do hidden+=("$1"); shift; done
  shift
  for w in "${hidden[@]}"; do
    wait_for gone "$w" || fail "the window $w stayed while the main window was minimised"
  done
  set -- "${hidden[@]}" "$@"
  wmctrl -i -a "$main_id"
  main_normal() { normal "$title"; }
  wait_for main_normal || fail "the main window was not restored"
  for w in "$@"; do
    wait_for shows "$w" || fail "the window $w did not come back with the main window"
    back_normal() { normal "$w"; }
    wait_for back_normal || fail "the window $w came back minimised"
  done
  sleep 2
  normal "$title" || fail "the main window was minimised again after its restore"
}
click_in "$title" 31 144
wait_for shows "印刷" || fail "no print menu from the main window"
minimise_and_restore "モデル画面" -- "印刷"
echo "the model window and the print menu came back with the main window"
wmctrl -c "印刷"
wait_for gone "印刷" || fail "the print menu stayed after its close box"
click_in "$title" 48 278                      # "厚さ(奥行き)変更"
wait_for shows "厚み" || fail "no thickness dialog"
minimise_and_restore "モデル画面" "厚み" --
echo "the model window and the thickness dialog came back with the main window"
echo "passed"
