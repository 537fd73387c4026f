#!/usr/bin/env bash
# Which window each window belongs to, as the window manager is told (WM_TRANSIENT_FOR, read with
# xprop), on a virtual X server of its own with openbox: every window shown modally (the
# question after a ready-made square, the name dialog, the library, the print menu from the main
# and from the model window, the print-size dialog) belongs to the window that showed it, is a
# dialog and offers no minimise or maximise (_MOTIF_WM_HINTS), the model window belongs to none,
# and a click on the main window's background stacks it above the model window. The quit question
# after the main window's close from outside while the model window is active belongs to the
# main window and stands over it. Minimising the main window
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
# The functions the window $1 asks its frame to offer (_MOTIF_WM_HINTS; all of them, 0x1, when it
# names none).
frame_functions() {
  local hints
  hints=$(xprop -id "$(window_id "$1")" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ,)
  set -- $hints
  if [ $# -ge 2 ] && [ $(($1 & 1)) = 1 ]; then printf '0x%x\n' $(($2)); else echo 0x1; fi
}
# A window shown modally belongs to the window that showed it, is a dialog to the window manager
# and offers neither minimise (0x08) nor maximise (0x10): it goes only with its owner.
belongs_to() {  # window, owner's title
  local owner functions
  owner=$(owner_of "$1")
  [ "$owner" = $(($(window_id "$2"))) ] || fail "the window $1 belongs to $(printf '0x%x' "$owner"), not to $2 ($(window_id "$2"))"
  xprop -id "$(window_id "$1")" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "the window $1 is not a dialog: $(xprop -id "$(window_id "$1")" _NET_WM_WINDOW_TYPE)"
  functions=$(frame_functions "$1")
  [ $((functions & 0x1)) = 0 ] && [ $((functions & 0x18)) = 0 ] ||
    fail "the window $1 offers minimise or maximise (_MOTIF_WM_HINTS functions $functions)"
}
# A window of its own belongs to none and can be minimised.
belongs_to_none() {
  [ "$(owner_of "$1")" = 0 ] || fail "the window $1 belongs to $(printf '0x%x' "$(owner_of "$1")")"
  local functions
  functions=$(frame_functions "$1")
  [ $((functions & 0x9)) != 0 ] || fail "the window $1 offers no minimise (_MOTIF_WM_HINTS functions $functions)"
}
# "x y width height" of the window $1's inside, as the X server has it.
inside_of() {
  xwininfo -id "$(window_id "$1")" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# Whether the middle of the window $1 lies on the window $2 (the main window and the model window
# stand side by side, so this tells which of them a box is centred over).
stands_over() {
  local a b
  a=($(inside_of "$1"))
  b=($(inside_of "$2"))
  local mx=$((a[0] + a[2] / 2)) my=$((a[1] + a[3] / 2))
  [ "$mx" -ge "${b[0]}" ] && [ "$mx" -lt $((b[0] + b[2])) ] &&
    [ "$my" -ge "${b[1]}" ] && [ "$my" -lt $((b[1] + b[3])) ]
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

# The main window closed from outside (a taskbar's or a pager's close) while the model window is
# active: the quit question its unload asks belongs to the main window and stands over it.
wmctrl -a "モデル画面"
model_active() { [ "$(active_title)" = "モデル画面" ]; }
wait_for model_active || fail "the model window did not become active"
wmctrl -c "$title"
wait_for shows "確認" || fail "no quit question after the main window's close from outside"
belongs_to "確認" "$title"
wait_for stands_over "確認" "$title" ||
  fail "the quit question ($(inside_of "確認")) does not stand over the main window ($(inside_of "$title"))"
press_in "確認" Escape                          # "終了しますか？" No
wait_for gone "確認" || fail "the quit question stayed after No"
shows "$title" || fail "the main window went after No"
echo "the quit question after a close from outside belongs to the main window and stands over it"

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
