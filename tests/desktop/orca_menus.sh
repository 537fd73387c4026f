#!/usr/bin/env bash
# The menus and the pattern menu by keys, as the desktop's screen reader Orca speaks them: on a
# virtual X server of its own with openbox, inside a session bus of its own with the desktop's
# accessibility bus, with Orca listening (its speech going to its debug log) while it grabs the
# keys it knows. Alt+H in the main window opens 「ヘルプ/動画を見る(&H)」 and Alt+Q from the model
# view opens 「その他(&Q)」; the size dialog's field, given a size and Enter, is heard with its new
# value; the pattern menu, opened by Ctrl+T for a face picked on the canvas, is heard at its first
# focus straight away, then its name field by Tab, a thumbnail chosen by Enter with its pattern's
# name, and ＯＫ as a button.
#
#   orca_menus.sh <program> <installation folder to copy>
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

inside_session_bus || run_inside_session_bus kirevo-orca-menus "$0" "$@"

begin_inside_session_bus program bus orca
start_program_on_bus "$program" "$install_src"
start_orca


to_window "$title"
heard "$title"
make_square
# The model window comes up with the new solid (the road of desktop_orca listens to its guide).
heard "選んだ立体 Obj1"

# Alt with a menu's letter, from a control of the window (Orca holds each key until it has heard
# it): the menu opens and Orca names it, or its first item, as the menu takes the keys.
to_window "$title"
key alt+h
heard_one_of "$wait_s" "ヘルプ/動画を見る(H)" "モデルの情報(M)"
key Escape
key Escape
to_window "モデル画面"
heard "選んだ立体 Obj1" # the model view has the keys
key alt+q
heard_one_of "$wait_s" "その他(Q)" "画面をファイルに保存(F)"
key Escape
key Escape

# The size dialog's field: a size typed and Enter is heard with the value the dialog took.
to_window "$title"
tab_to "大きさ変更 push button"
key space
# The dialog opens with its field focused: Orca names it as the dialog's first focus.
heard "大きさ（数字を入れて Enter） text"
key ctrl+a
timeout 20 xdotool type --delay 150 "120"
key Return
heard_one_of "$wait_s" "notification 大きさ 120"
tab_to "ＯＫ(Y) push button"
key space

# The pattern menu: a face picked on the canvas, Ctrl+T. Its first focus, the marked thumbnail,
# is heard within 2 s of the key (the position window beside it no longer takes the keys first);
# Tab to the name box is heard as a field; a thumbnail chosen by Enter is heard by its pattern's
# name; ＯＫ as a button.
to_window "$title"
tab_to "形を描くキャンバス"
key f
heard "面"
key Return
heard "（選択中）"
pressed=$(now)
key ctrl+t
before=$(wc -l <"$heard_log")
heard "List with 10 items."
seconds=$(awk -v a="$pressed" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
load=$(cut -d' ' -f1 /proc/loadavg)
echo "the pattern menu's first focus heard ${seconds} s after Ctrl+T (load ${load})"
opening=$(tail -n +$((before + 1)) "$heard_log")
# Nothing of the position window, and the menu told of once: the windows no longer take the keys
# in turn, which had Orca tell of each of them first.
if grep -qF "確認 右クリック(Copy)" <<<"$opening" ||
  [ "$(grep -cF "もようのメニュー frame." <<<"$opening")" -gt 1 ]; then
  sed 's/^/  /' <<<"$opening" >&2
  fail "the windows took the keys in turn before the pattern menu's first focus"
fi
# Orca's own time grows with the machine's load; the 2 s are held at a load below the cores.
if awk -v l="$load" -v c="$(nproc)" -v s="$seconds" 'BEGIN { exit !(l < c && s > 2.0) }'; then
  fail "the pattern menu's first focus came ${seconds} s after Ctrl+T (more than 2 s)"
fi
tab_to "もようの名前 text"
for _ in 1 2 3; do focus_key shift+Tab " back to the thumbnails"; done
heard "List with 10 items."
key Right
heard "かわら"
key Return
heard_one_of "$wait_s" "notification かわら"
tab_to "ＯＫ(Y) push button"
key space
heard "形を描くキャンバス"

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "passed"
