#!/usr/bin/env bash
# The changes of the chosen entry that the file dialogs' drop-down lists (the folder list and the
# file-type list) announce to a screen reader: on a virtual X server of its own with openbox,
# inside a session bus of its own with the desktop's accessibility bus, the supplied car is
# printed whole into a PDF file and then saved as a model, while state_changes.py counts, on the
# bus, every change of the entry that the lists of the two file dialogs announce. A screen reader
# reads a list's entry when it comes to the list: a new entry is announced once (the save
# dialog's folder list, for the folder above chosen by a key), and the refills of the lists as
# the dialog is set up and while a folder loads announce nothing (66 announcements, 8 to 32 a list,
# before they were held back). Nor does a dialog announce anything of its controls before it is
# shown (126 announcements of the two dialogs' buttons, lists and name field before they were
# dropped).
#
#   file_dialog_lists.sh <program> <installation folder to copy>
#
# A bus that does not start fails the test and says which. Every wait is bounded; the folders the
# program, the toolkit and the buses write are the test's own, and every process the test starts
# (the buses' own among them) is ended at its end.
set -euo pipefail

program=$1
install_src=$2
# shellcheck disable=SC2034 # print_all_into_pdf of session.sh reads it
title="KIREVO Professional"
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/session.sh"
need_bus_tools pdfinfo lha

inside_session_bus || run_inside_session_bus kirevo-lists "$0" "$@"

begin_inside_session_bus program bus listener
start_program_on_bus "$program" "$install_src" car+2

changes="$work/lists.txt"
start_state_listener lists "$changes"

print_all_into_pdf

# The model saved into the library the save dialog opens in: モデルの保存, the genre list's first
# genre, OK, the folder above chosen by a key, and the library's path with a name typed into the
# dialog's field.
click_in "$title" 63 144                        # "モデルの保存"
wait_for shows "ジャンル" || fail "no genre dialog"
press_in "ジャンル" Down
press_in "ジャンル" Tab
press_in "ジャンル" space                        # "OK"
wait_for shows "モデルの保存" || fail "no save dialog"
# The folder list's entry changed by a key is heard: Ctrl+Up opens the folder above.
announced() { grep -c "^S.*	モデルの保存	" "$changes" || true; }
before_key=$(announced)
press_in "モデルの保存" ctrl+Up
entry_heard() { [ "$(announced)" -gt "$before_key" ]; }
wait_for entry_heard || fail "the folder list's new entry after Ctrl+Up was not announced"
press_in "モデルの保存" ctrl+a
timeout 20 xdotool type --delay 50 "$work/inst/original/listsaved"
press_in "モデルの保存" Return
saved() { [ -n "$(find "$work/inst/original" -name 'listsaved*' 2>/dev/null)" ] && gone "モデルの保存"; }
wait_for saved || fail "the model was not saved into the library"

# The lists' last announcements have come once none has come for two seconds.
last_size=-1
settled() {
  local size
  size=$(stat -c %s "$changes")
  [ "$size" = "$last_size" ] && return 0
  last_size=$size
  sleep 2
  return 1
}
wait_for settled || fail "the lists' announcements did not stop after the save"

# Two lists a dialog, in two dialogs, each announcing its entry at most once: here only the save
# dialog's folder list has a new entry. Neither dialog announces anything before it is shown.
"$python" "$here/state_changes.py" count-lists "$changes" $((2 * 2)) \
  "PDFファイルに印刷" "モデルの保存" ||
  fail "the file dialogs' lists announced the refills of their entries (above)"
echo "passed"
