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

start_speech_times

to_main_window
heard "$title"
paced_print_into_pdf
sleep 3
load=$(cut -d' ' -f1-3 /proc/loadavg)
pages=$(pdfinfo "$HOME/kirevo.pdf" | awk '/^Pages:/ { print $2 }')

echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "pages printed: $pages; load average (1, 5, 15 min) at the end: $load"
echo "appearing: the program's notification, message box or window on the accessibility bus"
status=0
"$python" "$here/speech_times.py" report "$shown" "$said" "$print_start" "$print_field" 2 5 || status=$?
exit "$status"
