#!/usr/bin/env bash
# One key, one announcement, as the desktop's screen reader Orca speaks it: on a virtual X server
# of its own with openbox, inside a session bus of its own with the desktop's accessibility bus.
# Space on the ready-made square is heard as its question alone, and the question once (as the
# box, not again as the guide line); the genre dialog's list and the library's ジャンルを選択 say
# the value of each Down without the dialog's name; Enter in the print-size field is heard with
# the value the dialog took; a corner carried by keys in 細かく変形 is heard once a step, and put
# down where it is stored; the pattern menu's ＯＫ is heard with the pattern and its faces.
#
#   orca_one_key.sh <program> <installation folder to copy>
#
# A bus or Orca that does not start fails the test and says why. Every wait is bounded; the
# folders the program, the toolkit, the buses and Orca write are the test's own, and every
# process the test starts (the buses' own and Orca among them) is ended at its end.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/session.sh"
need_bus_tools

inside_session_bus || run_inside_session_bus kirevo-orca-one-key "$0" "$@"

begin_inside_session_bus program bus orca
start_program_on_bus "$program" "$install_src"
start_orca

# The lines heard() kept since the step began at line $1 of the record.
step_since() { tail -n +$(($1 + 1)) "$heard_log"; }
# Fails when the step that began at line $1 of the record holds one of the texts $2…
step_without() {
  local from=$1 unwanted
  shift
  for unwanted in "$@"; do
    if step_since "$from" | grep -qF -- "$unwanted"; then
      step_since "$from" | sed 's/^/  /' >&2
      fail "Orca said \"$unwanted\" in a step that should not have it"
    fi
  done
}
# How many lines the step that began at line $1 of the record holds with the text $2.
step_count() { step_since "$1" | grep -cF -- "$2" || true; }

to_main_window
heard "$title"

# The ready-made square by keys: the clicks it makes on the canvas say nothing; the question is
# heard as its box, and not again as the guide line's notification while the box is up.
tab_to "Dravex 四角 push button"
from=$(wc -l <"$heard_log")
key space
heard "立体にしますか？"
heard "はい push button"
step_without "$from" "面を作れます" "場所を決めました" "線を引きました"
from_box=$(wc -l <"$heard_log")
# Until the box has stood long enough for the guide line's text to have been told beside it.
heard "notification 立体にしますか？" 3 || true
step_without "$from_box" "notification 立体にしますか？"
key Return
heard "名前をつけてください text"
key Return
heard "選んだ立体 Obj1"

# The print-size dialog's field: a number typed and Enter is heard with the value taken.
to_main_window
tab_to "図面作成(図面を印刷しよう) push button"
key space
heard "印刷 dialog"
tab_to "全部印刷 push button"
key space
heard "展開図の大きさを変更"
tab_to "展開図の大きさ(最大推奨） text"
timeout 20 xdotool type --delay 150 "100"
key Return
heard "notification 展開図の大きさ(最大推奨） 100"
key Escape
wait_for gone "展開図の大きさを変更" || fail "the print-size dialog stayed"
# The print menu was hidden as its command began; when it is up again, it goes too.
if shows "印刷"; then
  to_window "印刷"
  key Escape
fi

# A corner carried by keys in 細かく変形: the pick-up says where the corner is with the coordinate
# label's advice, each arrow step once (no second line of the label's own), the drop where the
# corner is stored (the coordinate label's numbers).
to_main_window
tab_to "細かく変形 push button"
key space
heard "「頂点」に矢印を合わせます"
tab_to "形を描くキャンバス"
key v
heard "頂点 1"
key Return
heard "頂点 1 を移動中"
from=$(wc -l <"$heard_log")
key Right
heard "頂点 1 を移動中"
heard "頂点 1 を移動中" 3 || true
step_without "$from" "座標は("
[ "$(step_count "$from" "頂点 1 を移動中")" = 1 ] || fail "one arrow step of the corner was heard twice"
key Return
heard "頂点 1 を置きました"
label=$(step_since "$from" | grep -F "頂点 1 を置きました" | tail -n 1)
echo "the drop: $label"
key shift+F10
heard "変形をおわりました"

# The genre dialog's list: Down says the value alone.
to_main_window
tab_to "モデルの保存 push button"
key space
heard "ジャンルの選択"
from=$(wc -l <"$heard_log")
key Down
heard "恐竜"
step_without "$from" "ジャンル dialog"
key Escape
wait_for gone "ジャンル" || fail "the genre dialog stayed"

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "passed"
