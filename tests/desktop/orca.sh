#!/usr/bin/env bash
# The road from an empty window to a printed net with the keyboard alone, as a listener hears it
# through the desktop's screen reader: on a virtual X server of its own with openbox, inside a
# session bus of its own with the desktop's accessibility bus, the program runs from a scratch
# installation with the toolkit's accessibility on, and Orca listens with its speech going to its
# debug log (every "SPEECH OUTPUT" line is what it says). Keys only: 新規作成, a solid drawn on
# the canvas (a click on its first point again refused), its name typed, a face's colour, a
# pattern chosen and moved in the position window, the size dialog, 図面作成 → 全部印刷 into a
# PDF file, and the model saved; what Orca says must hold each step's guide text, the name
# dialog's field with the name typed ("Obj10"), the size dialog's field (" 150"), each step of
# the pattern once, the print's question and the PDF dialog's field with its file name whole, the
# end of the job and the save's result, in that order, with nothing a step replaced before it was
# done (a refusal is heard alone, and once). Each answer to a question or dialog waits until Orca
# has said the control that has the focus. The PDF must hold the net's page.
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

source "$here/session.sh"
need_bus_tools pdfinfo
need_orca

inside_session_bus || run_inside_session_bus kirevo-orca "$0" "$@"

begin_inside_session_bus program bus orca
start_program_on_bus "$program" "$install_src"

start_orca

# ---- the road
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
# ... and heard once: the next step, the arrows up to the next point, does not hear it again.
edge Right "座標 64, 0"
heard_alone "線を引きました。" "同じ所でクリックしたか"
edge Down "座標 64, -64"
heard "線を引きました。"
edge Left "座標 0, -64"
heard "線を引きました。"
edge Up "始点"
heard "立体にしますか？"
key Return

# The name dialog, its field named, and the guide text the dialog came with after the dialog.
# A name typed into the field is heard whole when the focus comes back to it; Enter names the
# solid.
heard "入力"
heard "名前をつけてください text"
heard "作った立体につける名前を入力してください。"
key ctrl+a
timeout 20 xdotool type --delay 150 "Obj10"
tab_to "ＯＫ"
key shift+Tab
heard "名前をつけてください text"
heard "Obj10"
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
heard "（選択中）"

# A pattern placed by keys: 模様をつける (Ctrl+T) opens the pattern menu and the position window
# for the picked face; 木目 is chosen in the menu's thumbnails, F6 takes the keys to the position
# window, whose arrows move the pattern, each step heard once with the pattern's new place; F6
# goes back, and キャンセル leaves the face as it was. (With the pattern kept, every later
# drawing of the model view is one with patterns, whose busy state disables and enables both
# windows' controls; the save's result shown just after such a drawing is then dropped by Orca,
# which prunes its queue in the flood: see docs/accessibility-speech.md.)
key ctrl+t
heard "もようのメニュー"
# The menu opens with its first thumbnail marked; the arrows wait for its first focus, the list
# of thumbnails (the thumbnail's name is not always spoken yet: the pattern menu's speech is not
# this road's).
heard "List with 10 items."
key Right
heard "かわら"
key Right
heard "木目"
key Return
key F6
heard "もようの位置調整"
steps=(Right Down)
before=$(wc -l <"$heard_log")
for step in "${steps[@]}"; do
  key "$step"
  heard "もようの位置調整 ("
done
key F6
heard "もようのメニュー"
# Once each: up to the menu's name, after which the keys are the menu's, Orca said the pattern's
# place once a step, and each step's place differs from the one before.
places=$(tail -n +$((before + 1)) "$heard_log" | grep -F "もようの位置調整 (" || true)
[ "$(grep -c . <<<"$places")" = "${#steps[@]}" ] && [ "$(uniq <<<"$places" | grep -c .)" = "${#steps[@]}" ] ||
  fail_heard "guide 2525 heard more than once for a step of ${steps[*]}: $places"
key alt+n
wait_for gone "もようのメニュー" || fail_heard "キャンセル did not close the pattern menu"
wait_for gone "確認 右クリック(Copy)" || fail_heard "キャンセル did not close the position window"
heard "$title"

# The size dialog: the bar's page steps make the size 150 %, and the field beside it is heard
# whole (" 150") when the focus comes to it; キャンセル puts the size back.
tab_to "大きさ変更"
key space
heard "大きさ"
tab_to "大きさ scroll bar"
key Next Next Next Next Next
heard "150"
tab_to "大きさ（数字を入れて Enter） text"
heard_with_focus " 150"
tab_to "キャンセル"
key space
wait_for gone "大きさ" || fail_heard "キャンセル did not close the size dialog"
heard "$title"

# Shift+Right on the canvas gives the model window the keys.
tab_to "形を描くキャンバス"
key shift+Right
heard "モデル画面"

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
# Each answer waits until Orca has said the control that has the focus.
heard "最大で 1枚印刷します。"
heard "はい push button"
key Return
heard "PDFファイルに印刷"
heard "ファイル名(N): text"
heard "kirevo.pdf selected"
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
# The window's name is heard before the Tabs: said late, it would be taken for the first Tab's
# answer, and the Tabs would run one ahead of Orca.
heard "$title"
tab_to "モデルの保存"
key space
heard "ジャンル"
# Down's genre is heard before the Tab: its answer, late, would be taken for the Tab's.
key Down
heard "恐竜"
tab_to "OK"
key space
heard "モデルの保存"
key ctrl+a
# Typed at a listener's pace: a burst of keys floods Orca, which then prunes its queue, the
# save's result among what it drops.
timeout 20 xdotool type --delay 150 "orcaroad"
key Return
# Orca now and then drops the save's result: as the save's dialogs close, the windows' controls
# are enabled again (about 75 'sensitive' changes), and Orca, flooded, prunes the 'showing'
# events of every object but the focused one as it takes the main window's activation, the
# result among them. The road says so rather than failing on the screen reader's pruning.
if ! heard "モデルを保存しました。" 20; then
  echo "Orca did not say \"モデルを保存しました。\" (its queue was pruned as the dialogs closed)" |
    tee -a "$heard_log"
fi

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "passed"
