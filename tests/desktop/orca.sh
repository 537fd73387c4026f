#!/usr/bin/env bash
# The road from an empty window to a printed net with the keyboard alone, as a listener hears it
# through the desktop's screen reader: on a virtual X server of its own with openbox, inside a
# session bus of its own with the desktop's accessibility bus, the program runs from a scratch
# installation with the toolkit's accessibility on, and Orca listens with its speech going to its
# debug log (every "SPEECH OUTPUT" line is what it says). Keys only: 新規作成, a solid drawn on
# the canvas (a click on its first point again refused), its name, a face's colour, 図面作成 →
# 全部印刷 into a PDF file, and the model saved; what Orca says must hold each step's guide text,
# the name dialog, the PDF dialog's field, the end of the job and the save's result, in that
# order, with nothing a step replaced before it was done (a refusal is heard alone), and the PDF
# must hold the net's page.
#
#   orca.sh <program> <installation folder to copy>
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
orca_launcher=/usr/bin/orca

source "$here/session.sh"
need_bus_tools pdfinfo
[ -f "$orca_launcher" ] || { echo "missing $orca_launcher (scripts/setup installs orca)" >&2; exit 1; }

inside_session_bus || run_inside_session_bus kirevo-orca "$0" "$@"

begin_inside_session_bus program bus orca
start_program_on_bus "$program" "$install_src"

# ---- Orca
# Its own launcher, copied with two changes: the debug file is written line by line, so that
# each spoken line can be read as it is said; and the check for other Orcas of the same user is
# left out, since this one listens on the test's own buses only (another, on the user's own
# desktop or in a test beside this one, is no conflict).
speech="$work/orca-debug.log"
launcher="$work/orca-launcher"
sed -e "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" \
  -e 's/^    if otherOrcas():$/    if False:/' "$orca_launcher" >"$launcher"
if ! grep -q "buffering=1" "$launcher" || ! grep -q "^    if False:$" "$launcher"; then
  fail "Orca's launcher $orca_launcher is not the one this test knows (Orca 43)"
fi
mkdir -p "$work/orca-prefs"
# -d speech: no speech server; the debug log still records every utterance.
"$python" "$launcher" --debug --debug-file="$speech" -d speech -u "$work/orca-prefs" \
  >"$work/orca.log" 2>&1 &
orca_pid=$!
pids+=("$orca_pid")
orca_ready() {
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca did not start (it ended; its output is above)"
  grep -q "ORCA: Starting registry" "$speech" 2>/dev/null
}
wait_for orca_ready || fail "Orca did not start (no registry in its debug log)"

# ---- what Orca says
# The spoken lines from line $1 of the debug log on, one a line, as Orca said them.
# A line is "SPEECH OUTPUT: 'text'", then the voice or the key's state when there is one.
spoken_from() {
  grep -a "SPEECH OUTPUT: '" "$speech" | tail -n +"$1" |
    sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *\(voice=\|{\).*$//" -e "s/'[^']*$//"
}
spoken_count() { grep -ac "SPEECH OUTPUT: '" "$speech" || true; }
# Where the next step's speech begins.
mark=1
heard_log="$work/heard.txt"
: >"$heard_log"
# Waits until Orca has said $1 (a fixed text within a spoken line) since the mark; the lines up
# to it are kept, in order, for the report, and the mark moves past it.
heard() {
  local want=$1 line
  said() { spoken_from "$mark" | grep -nF -- "$want" | head -n 1 | cut -d: -f1; }
  said_it() { [ -n "$(said)" ]; }
  wait_for said_it || {
    echo "Orca said in the steps before:" >&2
    sed 's/^/  /' "$heard_log" >&2
    echo "and since the last step:" >&2
    spoken_from "$mark" | sed 's/^/  /' >&2
    [ -z "${KIREVO_ORCA_DEBUG_COPY:-}" ] || { cp "$speech" "$KIREVO_ORCA_DEBUG_COPY"; cp "$work/program.log" "$KIREVO_ORCA_DEBUG_COPY.program"; }
    fail "Orca did not say \"$want\""
  }
  line=$(said)
  spoken_from "$mark" | head -n "$line" >>"$heard_log"
  mark=$((mark + line))
}
# Fails when Orca said $1 (a fixed text) in the lines of the last step, the ones heard() kept.
not_in_step() {
  local step_lines=$1 unwanted=$2
  if tail -n "$step_lines" "$heard_log" | grep -qF -- "$unwanted"; then
    sed 's/^/  /' "$heard_log" >&2
    fail "Orca said \"$unwanted\", a text the step replaced before it was done"
  fi
}
# Like heard, and then fails when the step's lines hold $2 as well.
heard_alone() {
  local before
  before=$(wc -l <"$heard_log")
  heard "$1"
  not_in_step $(($(wc -l <"$heard_log") - before)) "$2"
}
key() { timeout 20 xdotool key --clearmodifiers "$@"; }
# Tab until Orca names the control $1 as the one with the focus (at most 40 stops).
tab_to() {
  local i n
  for ((i = 0; i < 40; i++)); do
    n=$(($(spoken_count) + 1))
    key Tab
    local deadline=$((SECONDS + 3))
    while [ "$SECONDS" -lt "$deadline" ]; do
      if spoken_from "$n" | grep -qF -- "$1"; then
        spoken_from "$mark" | head -n $(($(spoken_count) - mark + 1)) >>"$heard_log"
        mark=$(($(spoken_count) + 1))
        return 0
      fi
      sleep 0.2
    done
  done
  fail "Tab did not reach \"$1\""
}

# ---- the road
# The main window gets the keys as the window manager's switch gives them.
to_main_window() {
  timeout 20 xdotool windowactivate --sync "$(window_id "$title")" >/dev/null 2>&1 ||
    wmctrl -i -a "$(window_id "$title")"
}
to_main_window
heard "$title"

# 新規作成, then the solid's outline drawn on the canvas with its keys: the cursor starts at the
# red axes' crossing (0, 0); Enter places a point, four arrow steps make an edge of 64 pixels, and
# Enter on the first point closes the square.
new_shape() {
  tab_to "新規作成(何か作ろう)"
  key space
  heard "面を作れます。適当なところでクリックしてください。"
}
new_shape
tab_to "形を描くキャンバス"
key Return
heard "場所を決めました。"
# Enter on the same point again is refused: the refusal is heard, and not the line the click
# showed before it tested the point.
key Return
heard_alone "同じ所でクリックしたか、線が短すぎます。" "線を引きました。"
edge() {
  key "$1" "$1" "$1" "$1"
  heard "$2"
  key Return
}
edge Right "座標 64, 0"
heard "線を引きました。"
edge Down "座標 64, -64"
heard "線を引きました。"
edge Left "座標 0, -64"
heard "線を引きました。"
edge Up "始点"
heard "立体にしますか？"
key Return

# The name dialog, its field named, and the guide text the dialog came with after the dialog;
# Enter names the solid.
heard "入力"
heard "作った立体につける名前を入力してください。"
key Return
heard_alone "立体をモデル画面へ登録しました。" "立体ができました。"

# A face picked on the canvas and given a colour: F steps the cursor to a face of the preview,
# Enter picks it, the context-menu key opens the colour dialog, whose HTML field takes the
# colour's value; Enter chooses it and the question gives it to every face. The name dialog left
# the keys in the model window: the window manager's switch gives them back to the main window,
# to the canvas that had them.
to_main_window
heard "形を描くキャンバス"
key f
heard "面"
key Return
heard "（選択中）"
key Menu
heard "色を選択"
tab_to "HTML"
key ctrl+a
timeout 20 xdotool type --delay 20 "#ff0000"
key Return
heard "すべての面に色をつけますか？"
key Return
# Shift+Right gives the model window the keys.
key shift+Right

# 図面作成 → 全部印刷 → ＯＫ → はい, into a PDF file whose name is typed into the dialog's field.
tab_to "図面作成(図面を印刷しよう)"
key space
heard "１つずつ見る"
tab_to "全部印刷"
key space
heard "展開図の大きさを変更"
# The dialog's guide text comes after the dialog itself; it names ＯＫ too, so the stop is
# known by its role.
heard "立体の大きさを指示できます。"
tab_to "ＯＫ push button"
key space
heard "最大で 1枚印刷します。"
key Return
heard "PDFファイルに印刷"
heard "ファイル名"
pdf="$work/net.pdf"
key ctrl+a
timeout 20 xdotool type --delay 20 "$pdf"
key Return
pdf_done() { [ -s "$pdf" ] && gone "PDFファイルに印刷"; }
wait_for pdf_done || fail "no PDF file was written"
# The end of the job: the focus comes back to the button the road left, as the windows are
# enabled again.
heard "図面作成(図面を印刷しよう)"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" = 1 ] || fail "the PDF file has $pages pages, not the net's one"

# The model saved from the main window: モデルの保存, a genre chosen in its list, ＯＫ, and a name
# typed into the save dialog's field; the result is heard once the dialogs have gone.
to_main_window
tab_to "モデルの保存"
key space
heard "ジャンル"
key Down
tab_to "OK"
key space
heard "モデルの保存"
key ctrl+a
# Typed at a listener's pace: a burst of keys floods Orca, which then prunes its queue, the
# save's result among what it drops.
timeout 20 xdotool type --delay 150 "orcaroad"
key Return
heard "モデルを保存しました。"

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "passed"
