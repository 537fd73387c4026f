#!/usr/bin/env bash
# How long a listener waits while the supplied car (five parts, packed onto sheets) is printed
# into a PDF file by keys under Orca: on a virtual X server of its own with openbox, inside a
# session bus of its own with the desktop's accessibility bus, the program opens the car from the
# command line, and 図面作成 → 全部印刷 → ＯＫ → はい → the PDF dialog's proposed file are
# pressed, each key only after Orca has said the control the key before gave the focus to, or
# after 10 s. speech_times.py stamps, as they come, the program's notifications, message boxes
# and windows on the accessibility bus, and Orca's spoken lines and DELUGE lines in its debug log.
# The report gives each text's and window's delay from its coming on the bus to Orca's first
# words of it, the longest silence from ＯＫ of the size dialog to the PDF dialog's field, the
# DELUGE lines and the load average; it fails when a delay is over 2 s, the silence over 5 s, or
# Orca logged a DELUGE.
#
#   orca_print_silence.sh <program> <installation folder to copy>
#
# A measurement, not a test of the suite: its figures depend on the machine's load (the report
# says it). Every wait is bounded; the folders the program, the toolkit, the buses and Orca
# write are the test's own, and every process it starts is ended at its end.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/session.sh"
need_bus_tools pdfinfo lha
need_orca

inside_session_bus || run_inside_session_bus kirevo-orca-silence "$0" "$@"

begin_inside_session_bus program bus orca listener
start_program_on_bus "$program" "$install_src" car+2
start_orca

shown="$work/shown.txt"
said="$work/said.txt"
"$python" "$here/speech_times.py" listen "$program_pid" "$shown" >"$work/listener.log" 2>&1 &
pids+=($!)
"$python" "$here/speech_times.py" follow "$speech" "$said" >>"$work/listener.log" 2>&1 &
pids+=($!)
listening() { grep -q "^listening$" "$shown" 2>/dev/null; }
wait_for listening || fail "the listener did not come on the accessibility bus"

# The driver's pace: the next key once Orca has said $1, or after 10 s.
paced() { heard "$1" 10 || echo "(not heard within 10 s: $1)" >>"$heard_log"; }

to_main_window
heard "$title"
tab_to "図面作成(図面を印刷しよう)"
key space
paced "１つずつ見る"
tab_to "全部印刷"
key space
paced "展開図の大きさを変更"
paced "立体の大きさを指示できます。"
tab_to "ＯＫ push button"
start=$(now)
key space
paced "はい push button"
key Return
paced "ファイル名(N): text"
field=$(awk -F'\t' '$2 == "spoken" && index($3, "ファイル名(N): text") { print $1; exit }' "$said")
[ -n "$field" ] || field=$(now)
key Return # the proposed file in the home folder
pdf_done() { [ -s "$HOME/kirevo.pdf" ] && gone "PDFファイルに印刷"; }
wait_for pdf_done || fail_heard "no PDF file was written"
# The job's end: the focus comes back to the button the road left.
paced "図面作成(図面を印刷しよう)"
sleep 3
load=$(cut -d' ' -f1-3 /proc/loadavg)
pages=$(pdfinfo "$HOME/kirevo.pdf" | awk '/^Pages:/ { print $2 }')

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "pages printed: $pages; load average (1, 5, 15 min) at the end: $load"
echo "appearing: the program's notification, message box or window on the accessibility bus"
status=0
"$python" "$here/speech_times.py" report "$shown" "$said" "$start" "$field" 2 5 || status=$?
[ -z "${KIREVO_SILENCE_KEEP:-}" ] || cp "$shown" "$said" "$speech" "$KIREVO_SILENCE_KEEP/"
exit "$status"
