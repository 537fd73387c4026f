#!/usr/bin/env bash
# The keyboard where the window manager gives it, on a virtual X server of its own with openbox:
# the name dialog of a new solid stays on Escape and names the solid on Enter; Tab and Shift+Tab
# on a bar of the angle dialog move the focus and leave the dialog open; the pattern tools,
# opened by a second click on a face of the canvas and by the menu command (its Ctrl+T, and its
# item chosen in the open menu), come up with the keyboard on the pattern menu, so that Escape
# pressed straight away is its キャンセル. Keys go to whichever window has the keyboard; only
# the first key of a window waits for its activation.
#
#   keyboard_stops.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
menu_title="もようのメニュー"
position_title="確認 右クリック(Copy)"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool

start_session
"$work/inst/kirevo2" >>"$work/program.log" 2>&1 &
pids+=($!)
wait_for shows "$title" || fail "the main window did not come up"

has_keyboard() { [ "$(active_title)" = "$1" ]; }

# A solid from the ready-made square. Escape in its name dialog leaves the dialog waiting with
# the proposed name; Enter names the solid.
click_in "$title" 75 231 # "Dravex 四角"
wait_for shows "紙凪" || fail "no question after the square"
press_in "紙凪" Return # "立体にしますか？" Yes
wait_for shows "入力" || fail "no name dialog"
wait_for has_keyboard "入力" || fail "the name dialog did not get the keyboard"
key Escape
sleep 1
shows "入力" || fail "Escape closed the name dialog of a new solid"
key Return
wait_for gone "入力" || fail "Enter did not name the solid"
wait_for shows "モデル画面" || fail "the model window did not come up with the solid"
echo "the name dialog of a new solid stays on Escape"

# The angle dialog from "角度(ひねり)": Tab and Shift+Tab from its vertical bar.
press_in "$title" Escape # the main window has the keyboard again
click_in "$title" 48 353 # "角度(ひねり)"
wait_for shows "角度" || fail "no angle dialog"
click_in "角度" 100 45 # the vertical bar's track: the bar takes the focus
sleep 1
key Tab
key shift+Tab
key shift+Tab
sleep 1
shows "角度" || fail "Tab or Shift+Tab on the angle bar closed the dialog"
key a # any other key on a bar closes it
wait_for gone "角度" || fail "another key on the angle bar did not close the dialog"
echo "Tab and Shift+Tab on the angle bar keep the dialog"

# The pattern tools: no key goes to a window named beforehand, only to the one that has it.
escape_closes_the_pattern_menu() {
  wait_for shows "$menu_title" || fail "no pattern menu ($1)"
  wait_for shows "$position_title" || fail "no position window ($1)"
  wait_s=10 wait_for has_keyboard "$menu_title" || true
  sleep 2 # the window manager's late focus changes
  has_keyboard "$menu_title" ||
    fail "after $1 the keyboard is on \"$(active_title)\", not on the pattern menu"
  key Escape
  wait_for gone "$menu_title" || fail "Escape after $1 did not close the pattern menu"
  wait_for gone "$position_title" || fail "Escape after $1 left the position window"
}
press_in "$title" Escape
click_in "$title" 282 142 # a face in the middle of the canvas
sleep 1
click_in "$title" 282 142 # the same face again
escape_closes_the_pattern_menu "the second click on a face"
press_in "$title" ctrl+t # "模様をつける(&T)"
escape_closes_the_pattern_menu "the menu's Ctrl+T"
press_in "$title" alt+m # the menu "作画(&M)" opens
sleep 1
key t # its item "模様をつける(&T)"
escape_closes_the_pattern_menu "the menu item chosen in the menu"
echo "passed"
