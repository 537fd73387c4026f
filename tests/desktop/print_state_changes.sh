#!/usr/bin/env bash
# The state changes a screen reader receives while the program prints: on a virtual X server of
# its own with openbox, inside a session bus of its own with the desktop's accessibility bus, the
# supplied car (five parts, packed onto sheets) is printed whole into a PDF file while
# state_changes.py counts, on the bus, every change of a control's enabled and sensitive state.
# Each control may change each of them at most 2 x (1 + the points where events run with the
# windows idle): one such point here, where the finished model's picture is drawn.
#
#   print_state_changes.sh <program> <installation folder to copy>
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

inside_session_bus || run_inside_session_bus kirevo-states "$0" "$@"

begin_inside_session_bus program bus listener
start_program_on_bus "$program" "$install_src" car+2

changes="$work/changes.txt"
start_state_listener listen "$changes"

print_all_into_pdf
# The job's last changes have come once none has come for two seconds.
last_size=-1
settled() {
  local size
  size=$(stat -c %s "$changes")
  [ "$size" = "$last_size" ] && return 0
  last_size=$size
  sleep 2
  return 1
}
wait_for settled || fail "the state changes did not stop after the print"

idle_points=1
"$python" "$here/state_changes.py" count "$changes" $((2 * (1 + idle_points))) ||
  fail "a control changed its state more often than the print's idle points allow (above)"
echo "passed"
