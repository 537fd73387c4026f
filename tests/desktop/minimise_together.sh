#!/usr/bin/env bash
# Minimising while a modal window is up, under openbox and under mutter (GNOME's window manager in
# its X11 mode), each on a virtual X server of its own, inside a session bus of its own: the
# question after a ready-made square (a message box), the name dialog, the print menu opened from
# the main window and from the model window, and the print-size dialog are each minimised from
# themselves and from the window they belong to (`xdotool windowminimize`, the window manager's
# minimise as its button or a key asks it). Every window of the program then leaves the screen
# (WM_STATE Iconic, or unmapped) and stays off it; the restore of one of them (`wmctrl -a`, as a
# task bar or Alt+Tab asks it) brings them all back in the normal state, the modal window still
# modal, above the window it belongs to and with the keys, and the key that answers it then works.
# mutter refuses to minimise a window that offers no minimise, as the modal windows do: there
# every window must stay as it was.
#
#   minimise_together.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program, the toolkit and the window managers write are
# the test's own, and every process the test starts is ended at its end.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
model_title="モデル「赤い車」"
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/session.sh"
need_tools Xvfb openbox mutter wmctrl xdotool xprop xwininfo dbus-run-session lha

inside_session_bus || run_inside_session_bus kirevo-minimise "$0" "$@"

begin_inside_session_bus program openbox mutter
copy_installation "$program" "$install_src"
car=$(unpack_supplied_model car+2) || exit 1

# A click at x, y of the inside of the window $1, whatever frame the window manager gives it.
click_inside() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] || fail "no window $1 to click in"
  xdotool mousemove --window "$id" "$2" "$3" click 1
}
# The window manager's state of the window with the id $1 (WM_STATE: Normal, Iconic, or nothing
# once withdrawn) and whether the X server shows it.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
off_screen() { [ "$(wm_state "$1")" = Iconic ] || ! mapped "$1"; }
on_screen() { [ "$(wm_state "$1")" = Normal ] && mapped "$1"; }
all_off() {
  local id
  for id in "$@"; do off_screen "$id" || return 1; done
}
all_on() {
  local id
  for id in "$@"; do on_screen "$id" || return 1; done
}
# The state of each window with the ids given, for a failure's message.
states_of() {
  local id
  for id in "$@"; do printf '%s: %s%s; ' "$id" "$(wm_state "$id")" "$(mapped "$id" && echo ", mapped")"; done
}
# Whether the window with the id $1 stands above the one with the id $2 (bottom first).
id_above() {
  local list id seen_lower=0
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for id in $list; do
    [ $((id)) = $(($2)) ] && seen_lower=1
    [ $((id)) = $(($1)) ] && [ "$seen_lower" = 1 ] && return 0
  done
  return 1
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = $(($1)) ]; }

# The modal window $1, belonging to the window $2, minimised from the window $3 and restored from
# the window $4 (titles): the main window, the model window and the modal window leave the screen
# together and stay off it, then come back together, the modal window modal, above its owner and
# active.
minimise_and_restore() {
  local modal=$1 owner=$2 from=$3 back=$4
  local modal_id owner_id
  modal_id=$(window_id "$modal")
  owner_id=$(window_id "$owner")
  local ids=("$main_id" "$model_id" "$modal_id")
  local from_id
  from_id=$(window_id "$from")
  timeout 20 xdotool windowminimize "$from_id"
  wait_for all_off "${ids[@]}" ||
    fail "$wm: minimising $from with $modal up left windows on the screen: $(states_of "${ids[@]}")"
  sleep 2
  all_off "${ids[@]}" ||
    fail "$wm: after minimising $from with $modal up, windows came back: $(states_of "${ids[@]}")"
  wmctrl -i -a "$(window_id "$back")"
  wait_for all_on "${ids[@]}" ||
    fail "$wm: restoring $back with $modal up did not bring all back: $(states_of "${ids[@]}")"
  modal_on_top() { id_above "$modal_id" "$owner_id" && active_is "$modal_id"; }
  wait_for modal_on_top ||
    fail "$wm: after the restore $modal is not above $owner with the keys (active: $(active_title))"
  xprop -id "$modal_id" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    fail "$wm: $modal is no longer modal after the restore"
  echo "$wm: $modal, minimised from $from and restored from $back, went and came back with every window"
}
# mutter refuses to minimise a window that offers no minimise (the program's modal windows):
# every window stays on the screen and the modal window keeps the keys.
minimise_refused() {
  local modal_id ids
  modal_id=$(window_id "$1")
  ids=("$main_id" "$model_id" "$modal_id")
  timeout 20 xdotool windowminimize "$modal_id"
  sleep 2
  all_on "${ids[@]}" && active_is "$modal_id" ||
    fail "$wm: a minimise of $1 that the window manager refused changed the windows: $(states_of "${ids[@]}") (active: $(active_title))"
  echo "$wm: $1 cannot be minimised from itself; every window stayed"
}
# Both ways for the modal window $1 belonging to $2: from itself, restored from the main window
# (under mutter, refused); from its owner, restored from itself and, under mutter, from the main
# window too.
minimise_both_ways() {
  if [ "$wm" = mutter ]; then
    minimise_refused "$1"
    minimise_and_restore "$1" "$2" "$2" "$title"
  else
    minimise_and_restore "$1" "$2" "$1" "$title"
  fi
  minimise_and_restore "$1" "$2" "$2" "$1"
}
# A key to the window that has the keyboard, as the user would press it after the restore.
answer() { timeout 20 xdotool key --clearmodifiers "$1"; }

for wm in openbox mutter; do
  start_session 1600x1200 "$wm"
  "$work/inst/kirevo2" "$car" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for shows "$title" || fail "$wm: the main window did not come up"
  wait_for shows "$model_title" || fail "$wm: the model window did not come up"
  main_id=$(window_id "$title")
  model_id=$(window_id "$model_title")

  # The question after a ready-made square, then the name dialog its Yes opens.
  click_inside "$title" 76 251                  # "Dravex 四角"
  wait_for shows "紙凪" || fail "$wm: no question after the square"
  minimise_both_ways "紙凪" "$title"
  answer Return                                  # "立体にしますか？" Yes
  wait_for shows "入力" || fail "$wm: Yes to the question after the restore opened no name dialog"
  minimise_both_ways "入力" "$title"
  answer Return                                  # the name it proposes
  wait_for gone "入力" || fail "$wm: Enter in the name dialog after the restore did not close it"

  # The print menu from the main window; the print-size dialog its 全部印刷 opens.
  click_inside "$title" 32 164                  # "図面作成(図面を印刷しよう)"
  wait_for shows "印刷" || fail "$wm: no print menu from the main window"
  minimise_both_ways "印刷" "$title"
  answer Escape
  wait_for gone "印刷" || fail "$wm: Escape in the print menu after the restore did not close it"
  click_inside "$title" 32 164
  wait_for shows "印刷" || fail "$wm: no print menu from the main window"
  click_inside "印刷" 82 96                      # "全部印刷"
  wait_for shows "展開図の大きさを変更" || fail "$wm: no print-size dialog"
  minimise_both_ways "展開図の大きさを変更" "$title"
  answer Escape                                  # CANCEL
  wait_for gone "展開図の大きさを変更" ||
    fail "$wm: Escape in the print-size dialog after the restore did not close it"

  # The print menu from the model window belongs to the model window; the main window's minimise
# takes it off the screen too.
  click_inside "$model_title" 41 450            # the model window's "図面作成(図面を印刷しよう)"
  wait_for shows "印刷" || fail "$wm: no print menu from the model window"
  minimise_both_ways "印刷" "$model_title"
  minimise_and_restore "印刷" "$model_title" "$title" "印刷"
  answer Escape
  wait_for gone "印刷" || fail "$wm: Escape in the print menu after the restore did not close it"
  shows "$title" && shows "$model_title" || fail "$wm: a window went with the print menu"

  kill "$program_pid" "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$program_pid" "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
done
echo "passed"
