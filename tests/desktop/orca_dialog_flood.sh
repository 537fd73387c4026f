#!/usr/bin/env bash
# What a listener hears of the file dialogs on a busy machine: three busy loops a processor run at
# the program's and Orca's priority while, on a virtual X server of its own with openbox and
# inside a session bus of its own with the desktop's accessibility bus, the supplied car is
# printed whole into a PDF file, then saved as a model, and the open dialog is opened and closed,
# by keys under Orca, each key only after Orca has said what the key before brought, or after
# 10 s. The report gives the load average at the start, the run's baseline (how long Orca takes to
# name the control a Tab brings in the idle main window), the events Orca received while each
# file dialog was up (by kind), Orca's processor time until each dialog's field was spoken, its
# DELUGE lines, the delay of each text and window and the longest silence from ＯＫ of the size
# dialog to the PDF dialog's field, from OK of the genre dialog to the save dialog's field and
# from Ctrl+O to the open dialog's field (speech_times.py); it fails when a delay is over 2 s, a
# silence over 5 s, or Orca logged a DELUGE.
#
#   orca_dialog_flood.sh <program> <installation folder to copy>
#
# KIREVO_FLOOD_LOOPS sets the busy loops a processor (3; 0 for none). A measurement, not a test
# of the suite: its figures depend on the machine and its load. Every wait is bounded; the
# folders the program, the toolkit, the buses and Orca write are its own, and every process it
# starts, the busy loops among them, is ended at its end.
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

inside_session_bus || run_inside_session_bus kirevo-orca-flood "$0" "$@"

begin_inside_session_bus program bus orca listener
loops=$((${KIREVO_FLOOD_LOOPS:-3} * $(nproc)))
for ((i = 0; i < loops; i++)); do
  bash -c 'while :; do :; done' &
  pids+=($!)
done
# The run starts once the load average of the last minute shows the loops (2.5 a processor with
# three loops a processor), or after three minutes.
loaded() { awk -v least="$((loops * 5 / 6))" '{ exit !($1 >= least) }' /proc/loadavg; }
for ((i = 0; i < 180 && loops > 0; i++)); do
  loaded && break
  sleep 1
done
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
start_program_on_bus "$program" "$install_src" car+2
start_orca

start_speech_times

# The line of Orca's debug log it has reached.
log_line() { wc -l <"$speech"; }

# Orca's processor time so far, in seconds.
orca_cpu() { awk '{ printf "%.2f", ($14 + $15) / 100 }' "/proc/$orca_pid/stat"; }
# $2 - $1, two times or processor times.
took() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

to_main_window
heard "$title"
# The run's baseline: how long Orca takes to name the control a Tab brings in the idle main window
# (its first six stops), at the same load.
tab_times=()
for ((i = 1; i <= 6; i++)); do
  tab_at=$(now)
  focus_key Tab " $i of the baseline"
  tab_times+=("$(took "$tab_at" "$(now)")")
done
at_ok() {
  print_cpu=$(orca_cpu)
  print_line=$(log_line)
}
at_field() { print_field_cpu=$(orca_cpu); }
at_file() { print_end_line=$(log_line); }
paced_print_into_pdf at_ok at_field at_file

tab_to "モデルの保存"
key space
paced "ジャンル"
key Down
tab_to "OK"
save_start=$(now)
save_cpu=$(orca_cpu)
save_line=$(log_line)
key space
paced "ファイル名(N): text"
save_field=$(said_at "ファイル名(N): text" "$save_start")
save_field_cpu=$(orca_cpu)
key ctrl+a
timeout 20 xdotool type --delay 150 "flooded"
key Return
saved() { [ -n "$(find "$work/inst/original" -name 'flooded*' 2>/dev/null)" ] && gone "モデルの保存"; }
wait_for saved || fail_heard "the model was not saved"
save_end_line=$(log_line)
paced "モデルを保存しました。"

# The open dialog (Ctrl+O, モデルを開く), closed again with Escape.
open_start=$(now)
open_cpu=$(orca_cpu)
open_line=$(log_line)
key ctrl+o
paced "ファイル名(N): text"
open_field=$(said_at "ファイル名(N): text" "$open_start")
open_field_cpu=$(orca_cpu)
key Escape
wait_for gone "モデルを開く" || fail_heard "the open dialog did not close"
open_end_line=$(log_line)
sleep 3

# The events Orca received, by kind, in a stretch of its debug log.
events_by_kind() {
  sed -n "$1,$2p" "$speech" | grep -aoE "EVENT MANAGER: (object|window|focus|document):[a-z:-]* for" |
    sed -e 's/^EVENT MANAGER: //' -e 's/ for$//' |
    sort | uniq -c | sort -rn | head -n 12 | sed 's/^/    /'
}
echo "busy loops: $loops; load average (1, 5, 15 min) at the start: $load_at_start"
echo "baseline: Orca named the control of each Tab in the idle main window after (s): ${tab_times[*]}"
echo "  median: $(printf '%s\n' "${tab_times[@]}" | sort -n | sed -n 3,4p | awk '{ s += $1 } END { printf "%.2f", s / 2 }') s"
echo "Orca said, step by step:"
sed 's/^/  /' "$heard_log"
echo "events Orca received from ＯＫ of the size dialog until the PDF dialog closed:"
events_by_kind "$print_line" "$print_end_line"
echo "events Orca received from OK of the genre dialog until the save dialog closed:"
events_by_kind "$save_line" "$save_end_line"
echo "events Orca received from Ctrl+O until the open dialog closed:"
events_by_kind "$open_line" "$open_end_line"
# Orca's share of a span: its processor time over the span's time, from the key to the field spoken.
share() { echo "$(took "$3" "$4") s of $(took "$1" "$2") s"; }
echo "Orca's processor time until the dialog's field was spoken: the print $(share "$print_start" "$print_field" "$print_cpu" "$print_field_cpu"), the save $(share "$save_start" "$save_field" "$save_cpu" "$save_field_cpu"), the open $(share "$open_start" "$open_field" "$open_cpu" "$open_field_cpu")"
echo "Orca's processor time: $(ps -o times= -p "$orca_pid") s; the program's: $(ps -o times= -p "$program_pid") s"
status=0
echo "-- the print: appearing on the accessibility bus, and when Orca spoke it"
"$python" "$here/speech_times.py" report "$shown" "$said" "$print_start" "$print_field" 2 5 || status=$?
echo "-- the save"
"$python" "$here/speech_times.py" report "$shown" "$said" "$save_start" "$save_field" 2 5 || status=$?
echo "-- the open dialog"
"$python" "$here/speech_times.py" report "$shown" "$said" "$open_start" "$open_field" 2 5 || status=$?
exit "$status"
