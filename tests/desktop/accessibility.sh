#!/usr/bin/env bash
# The program as a screen reader hears it: on a virtual X server of its own with openbox, inside
# a session bus of its own with the desktop's accessibility bus, the program is started from a
# scratch installation with the toolkit's accessibility on, and accessibility.py reads its tree
# from the accessibility bus: the main window's buttons by their names, its canvas and the cursor
# it describes, the library's thumbnails by the model each shows while the arrow keys move the
# mark, and the print menu's buttons.
#
#   accessibility.sh <program> <installation folder to copy>
#
# A bus that does not start fails the test and says which. Every wait is bounded; the folders the
# program, the toolkit and the buses write are the test's own, and every process the test starts
# (the buses' own among them) is ended at its end.
set -euo pipefail

program=$1
install_src=$2
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=${KIREVO_DESKTOP_WAIT:-120}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/session.sh"
need_bus_tools

# The second half runs inside the session bus; the first sets up the folders, starts the bus
# and, at the end, makes sure nothing the test started is left.
inside_session_bus || run_inside_session_bus kirevo-a11y "$0" "$@"

begin_inside_session_bus program bus
start_program_on_bus "$program" "$install_src"

timeout 300 "$python" "$here/accessibility.py" test "$program_pid" ||
  fail "the screen reader's reading differs (above)"
echo "passed"
