#!/usr/bin/env bash
# The main window's close box under a real window manager: on a virtual X server of its own with
# openbox, the program is started from a scratch installation, its main window is closed through
# the window manager, "No" to the quit question keeps the program and its window, "Yes" ends the
# process, and the program then starts again; in that second run the model window closes
# without a question, the name dialog opens beside the main window after the user has dragged
# it, the model window comes back where it stood, and a quit while the net window browses the
# nets still ends the process. A third run prints every part into a PDF file, and the main
# window's title, which the smoothing replaces by its progress, is back in its title bar.
# The message boxes are answered with keys.
#
#   close_main_window.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write (home, configuration,
# cache, temporary folder with the instance lock) are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
box_title="確認"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool xprop pdfinfo

start_session

start_program() {
  "$work/inst/kirevo2" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for shows "$title" || fail "the main window did not come up"
}
running() { kill -0 "$program_pid" 2>/dev/null; }
# True while any process runs the scratch installation's program.
left_behind() { [ -n "$(processes_of "$work/inst/kirevo2")" ]; }
ended() { ! running; }

# Closes the main window through the window manager and answers the quit question with `key`.
close_and_answer() {
  local key=$1
  wmctrl -c "$title"
  wait_for shows "$box_title" || fail "no quit question after the close box"
  local box try
  box=$(window_id "$box_title")
  # The key goes to the box once the window manager has given it the focus; on a busy machine
  # that may take a while, so a key that went elsewhere is sent again.
  for try in 1 2 3; do
    timeout 20 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || wmctrl -i -a "$box"
    timeout 20 xdotool key --clearmodifiers "$key"
    wait_s=15 wait_for gone "$box_title" && return 0
  done
  fail "the quit question did not take the key $key"
}

start_program
close_and_answer Escape
sleep 1
running || fail "the program ended after No"
shows "$title" || fail "the main window went after No"

close_and_answer Return
wait_for ended || fail "the program still runs after Yes"
wait "$program_pid" || fail "the program ended with status $?"
left_behind && fail "a process of the program is left"

start_program
echo "the main window came up again after the program ended"

# The quit while the net window browses the nets (the browse waits for a command of the net
# window, which nothing gives once the main window has gone): the program still ends. A solid
# is made with the ready-made square, then the print menu's browse is opened; the places are the
# controls' own, from the windows' top-left corners.
echo "the quit during a net browse"
make_square
# On a busy machine the close box may be pressed while the new solid is still being put on the
# model window, which shows the window again: the close is tried again until it stays closed.
close_model_window() {
  local try
  for try in 1 2 3; do
    wmctrl -c "モデル画面"
    if wait_s=30 wait_for gone "モデル画面"; then
      sleep 1
      gone "モデル画面" && return 0
    fi
    echo "the model window was still there after close $try; closing again"
  done
  return 1
}
model_window_at=$(place_of "モデル画面")
close_model_window || fail "the model window stayed after its close box"
running && shows "$title" || fail "closing the model window ended the program"
gone "紙凪" && gone "確認" || fail "closing the model window asked a question"
# The user drags the main window away; the name dialog of the next solid opens at the main
# window's left edge where it now is, and the model window comes back where it stood.
xdotool windowmove "$(window_id "$title")" 600 400
moved_to() { [ "$(place_of "$title" | cut -d' ' -f1)" -ge 590 ]; }
wait_for moved_to || fail "the main window did not move"
make_square
main_left=$(place_of "$title" | cut -d' ' -f1)
apart=$((${name_dialog_at%% *} - main_left))
# The two frames' borders may differ by a pixel or two.
[ "${apart#-}" -le 8 ] ||
  fail "the name dialog opened at $name_dialog_at, away from the main window's left edge $main_left"
[ "$(place_of "モデル画面")" = "$model_window_at" ] ||
  fail "the model window came back at $(place_of "モデル画面"), not at $model_window_at"
echo "the dialogs follow the dragged main window and the model window comes back in place"
close_model_window || fail "the model window stayed after its close box"
click_in "$title" 31 144                      # "図面作成(図面を印刷しよう)"
wait_for shows "印刷" || fail "no print menu"
click_in "印刷" 81 18                          # "１つずつ見る"
wait_for title_like "の展開図" || fail "the net browse did not start"
close_and_answer Return
wait_for shows "紙凪" || fail "no save question"
press_in "紙凪" Tab                             # from "はい" to "いいえ"
timeout 20 xdotool key --clearmodifiers space
wait_for ended || fail "the program still runs after Yes during the net browse"
wait "$program_pid" || fail "the program ended during the browse with status $?"
left_behind && fail "a process of the program is left after the browse"

# A third run prints every part into a PDF file with the smoothing on (it is on from the start):
# the smoothing shows its progress in the main window's caption, and afterwards the title bar
# reads the window's title again, by which the window manager finds it.
echo "printing all parts into a PDF file"
start_program
main_id=$(window_id "$title")
make_square
close_model_window || fail "the model window stayed after its close box"
print_all_into_pdf
sleep 1
pages=$(pdfinfo "$HOME/kirevo.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" = 1 ] || fail "the PDF file has $pages pages, not one"
shown_title=$(xprop -id "$main_id" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
[ "$shown_title" = "$title" ] || fail "after the print the main window's title bar reads \"$shown_title\""
[ "$(window_id "$title")" = "$main_id" ] || fail "the window manager no longer finds the main window by its title"
echo "passed"
