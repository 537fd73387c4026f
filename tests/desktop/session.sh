# shellcheck shell=bash
# The pieces the desktop tests share: the waits, the user's folders of the test's own, a virtual X
# server with openbox, finding windows by their titles, clicks and keys. Sourced by a test, which
# sets `work` (its scratch folder), `pids` (the processes to end at its end) and `wait_s` before
# it calls them, or has `begin_program_test` set the first two.

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows:" >&2
    wmctrl -l >&2 || true
  fi
  exit 1
}

# Runs the check named by its arguments every 0.2 s until it holds; false after `wait_s` seconds.
wait_for() {
  local deadline=$((SECONDS + wait_s))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# The user's folders, so nothing of the real user's configuration is read or written; no print
# service, so the machine's printers stay out of the test and the PDF printer is the one printer
# there is.
use_own_user_folders() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
  export CUPS_SERVER="$work/no-print-service.sock"
  unset LPDEST PRINTER
}

# Stops the test, saying which, when a tool it needs is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)" >&2; exit 1; }
  done
}

# A new folder for one run of a test, named after it, under KIREVO_SCRATCH (else TMPDIR or /tmp).
new_scratch() {
  local scratch=${KIREVO_SCRATCH:-${TMPDIR:-/tmp}}
  mkdir -p "$scratch"
  mktemp -d "$scratch/$1.XXXXXX"
}

# The installation the program runs from, "$work/inst": a copy of the installation folder $2
# with the program $1, which writes its temporary folder beside itself.
copy_installation() {
  mkdir -p "$work/inst"
  cp -r "$2/." "$work/inst/"
  cp -l "$1" "$work/inst/kirevo2" 2>/dev/null || cp "$1" "$work/inst/kirevo2"
}

# For a test of the program run from a scratch installation: the tools it needs, its scratch
# folder `work` (under KIREVO_SCRATCH), the processes `pids` ended and the folder removed at its
# end (the program's output, "$work/program.log", shown when it failed), the user's folders of
# its own, and the installation "$work/inst": a copy of the installation folder with the
# program, which writes its temporary folder beside itself.
begin_program_test() {  # program, installation folder to copy, tools needed
  local program=$1 install_src=$2
  shift 2
  need_tools "$@"
  work=$(new_scratch kirevo-desktop)
  pids=()
  trap end_program_test EXIT
  use_own_user_folders
  copy_installation "$program" "$install_src"
}
end_program_test() {
  local status=$? pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ] && [ -f "$work/program.log" ]; then
    echo "--- program output" >&2
    tail -n 40 "$work/program.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}

# A virtual X server on a display number nobody uses (the server picks it and tells it), and
# a window manager on it: openbox, or with $2 "mutter" GNOME's window manager in its X11 mode
# (which needs the session bus the test runs in); the screen is $1 ("WxH") or 1600 x 1200. Their
# processes are xvfb_pid and openbox_pid (the window manager's, whichever it is).
start_session() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  has_display() { [ -s "$work/display" ]; }
  wait_for has_display || fail "the X server did not start"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

  if [ "${2:-openbox}" = mutter ]; then
    mutter --x11 --replace >"$work/mutter.log" 2>&1 &
  else
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  fi
  openbox_pid=$!
  pids+=("$openbox_pid")
  wm_runs() { wmctrl -m >/dev/null 2>&1; }
  wait_for wm_runs || fail "the window manager did not start"
}

# The id of the window whose title is exactly $1 (empty when there is none).
window_id() { wmctrl -l 2>/dev/null | awk -v t="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == t) print id }' | head -n 1; }
shows() { [ -n "$(window_id "$1")" ]; }
gone() { [ -z "$(window_id "$1")" ]; }

# The ids of the processes that run the program file $1.
processes_of() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$1" ] && basename "$(dirname "$exe")"
  done
  return 0
}

# Whether a window's title contains $1.
title_like() { wmctrl -l 2>/dev/null | awk -v t="$1" '{ $1 = $2 = $3 = ""; if (index($0, t)) found = 1 } END { exit !found }'; }
place_of() {  # window title: "x y" of its top-left corner as the window manager has it
  wmctrl -lG 2>/dev/null | awk -v t="$1" '{ x = $3; y = $4; $1 = $2 = $3 = $4 = $5 = $6 = $7 = ""; sub(/^ +/, ""); if ($0 == t) print x, y }' | head -n 1
}
click_in() {  # window title, x, y inside the window
  local geometry
  geometry=$(place_of "$1")
  [ -n "$geometry" ] || fail "no window $1 to click in"
  set -- $geometry "$2" "$3"
  xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
}
press_in() {  # window title, key
  local id
  id=$(window_id "$1")
  timeout 20 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || wmctrl -i -a "$id"
  timeout 20 xdotool key --clearmodifiers "$2"
}
# A solid made with the main window's ready-made square ($title is the main window's title), named
# as the name dialog proposes; the place where the name dialog opened is kept in name_dialog_at.
make_square() {
  click_in "$title" 75 231                    # "Dravex 四角"
  wait_for shows "紙凪" || fail "no question after the square"
  press_in "紙凪" Return                        # "立体にしますか？" Yes
  wait_for shows "入力" || fail "no name dialog"
  name_dialog_at=$(place_of "入力")
  press_in "入力" Return                        # the name it proposes
  wait_for gone "入力" || fail "the name dialog stayed"
  wait_for shows "モデル画面" || fail "the model window did not come up with the solid"
}
# Every part printed with the mouse and the Enter key into the PDF file the program proposes,
# "$HOME/kirevo.pdf": 図面作成 → 全部印刷 → ＯＫ → "最大で …枚印刷します。" Yes → the file.
print_all_into_pdf() {
  click_in "$title" 31 144                      # "図面作成(図面を印刷しよう)"
  wait_for shows "印刷" || fail "no print menu"
  click_in "印刷" 81 76                          # "全部印刷"
  wait_for shows "展開図の大きさを変更" || fail "no print-size dialog"
  click_in "展開図の大きさを変更" 66 121           # "ＯＫ"
  wait_for shows "紙凪" || fail "no question before the print"
  press_in "紙凪" Return                          # "最大で …枚印刷します。" Yes
  wait_for shows "PDFファイルに印刷" || fail "no PDF file dialog"
  press_in "PDFファイルに印刷" Return              # the proposed file in the home folder
  pdf_done() { [ -s "$HOME/kirevo.pdf" ] && gone "PDFファイルに印刷"; }
  wait_for pdf_done || fail "no PDF file was written"
}
# The title of the window that has the keyboard, as the window manager has it.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null; }

# For a test that runs inside a session bus of its own with the desktop's accessibility bus.
# Its first half sets up the scratch folder `work` (named after $1) and the user's folders, runs
# the test's script $2 again with its arguments inside the bus and, at the end, makes sure that
# nothing the test started is left: every process started from here on carries a mark in its
# environment, the services the buses start for it among them, so that none can be missed.
run_inside_session_bus() {  # scratch name, script, its arguments
  local name=$1 script=$2
  shift 2
  work=$(new_scratch "$name")
  export KIREVO_BUS_RUN="$work"
  bus_status=0
  trap end_session_bus_run EXIT
  trap 'exit 1' INT TERM
  use_own_user_folders
  export KIREVO_BUS_INSIDE=1 KIREVO_BUS_WORK="$work"
  dbus-run-session -- bash "$script" "$@" || bus_status=$?
  if [ ! -e "$work/inside" ]; then
    echo "FAIL: the session bus did not start (dbus-run-session ended with status $bus_status)" >&2
    [ "$bus_status" -ne 0 ] || bus_status=1
  fi
  exit "$bus_status"
}
# One grep reads every process's environment: a process or two started for each of the machine's
# processes took minutes on a busy machine.
marked_processes() {
  local env pid
  for env in $(grep -lzxF "KIREVO_BUS_RUN=$work" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${env#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] || echo "$pid"
  done
  return 0
}
end_session_bus_run() {
  local left pid
  left=$(marked_processes)
  local deadline=$((SECONDS + 10))
  while [ -n "$left" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
    left=$(marked_processes)
  done
  if [ -n "$left" ]; then
    for pid in $left; do
      echo "FAIL: left behind: $pid $(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)" >&2
      kill "$pid" 2>/dev/null || true
    done
    [ "$bus_status" -ne 0 ] || bus_status=1
  fi
  rm -rf "$work"
  exit "$bus_status"
}
# True in the second half, the run inside the session bus.
inside_session_bus() { [ "${KIREVO_BUS_INSIDE:-}" = 1 ]; }

# The second half's start: the scratch folder, the processes `pids` it starts (ended at its end,
# the last started first) and the logs named by the arguments ("$work/NAME.log") shown when it
# failed.
begin_inside_session_bus() {  # names of the logs to show on failure
  work=$KIREVO_BUS_WORK
  : >"$work/inside"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAIL: no session bus address" >&2; exit 1; }
  pids=()
  failure_logs=("$@")
  trap end_inside_session_bus EXIT
}
end_inside_session_bus() {  # the run's status, if not the status the run ended with
  local status=${1:-$?}
  local i pid log
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    for log in "${failure_logs[@]}"; do
      [ -s "$work/$log.log" ] || continue
      echo "--- $log output" >&2
      tail -n 30 "$work/$log.log" >&2
    done
  fi
  exit "$status"
}

# The tools of a test on the accessibility bus (and those named): `python` is the Python that
# has pyatspi.
need_bus_tools() {  # further tools
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  need_tools Xvfb openbox wmctrl xdotool dbus-run-session gdbus "$python" "$@"
  [ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "missing /usr/libexec/at-spi-bus-launcher (scripts/setup installs at-spi2-core)" >&2; exit 1; }
  "$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "missing pyatspi for $python (scripts/setup installs python3-pyatspi)" >&2; exit 1; }
}

# The model file of the supplied model package $1 (as "car+2") of the installation "$work/inst",
# unpacked into "$work/model" (called as `file=$(unpack_supplied_model NAME) || exit 1`).
unpack_supplied_model() {
  local file
  mkdir -p "$work/model"
  (cd "$work/model" && lha -xq "$work/inst/model/$1.lzh") ||
    fail "the supplied model $1 did not unpack"
  file=$(find "$work/model" -maxdepth 1 -name '*.tmo' | head -n 1)
  [ -n "$file" ] || fail "the supplied model $1 holds no model file"
  echo "$file"
}

# Inside the session bus: the installation "$work/inst" of the program $1 with the installation
# folder $2, the X server with openbox, the accessibility bus, and the program with the toolkit's
# accessibility on until its main window shows; its process is program_pid. With $3, the
# supplied model package of that name (as "car+2") is unpacked and opened from the command line.
start_program_on_bus() {  # program, installation folder to copy[, supplied model]
  copy_installation "$1" "$2"
  local model=() file
  if [ -n "${3:-}" ]; then
    file=$(unpack_supplied_model "$3") || exit 1
    model=("$file")
  fi
  start_session
  start_accessibility_bus
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/inst/kirevo2" "${model[@]}" >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for shows "KIREVO Professional" || fail "the main window did not come up"
}

# state_changes.py listening in mode $1 on the accessibility bus to the program program_pid,
# writing what it hears into $2; returns once it listens.
start_state_listener() {  # mode, file
  "$python" "$(dirname "${BASH_SOURCE[0]}")/state_changes.py" "$1" "$program_pid" "$2" \
    >"$work/listener.log" 2>&1 &
  pids+=($!)
  wait_for grep -qs "^listening$" "$2" || fail "the listener did not come on the accessibility bus"
  sleep 1
}

# The accessibility bus on the session bus: its launcher answers there with the bus's address,
# and the bus's registry answers on that bus. A bus that does not start fails the test and says
# why.
start_accessibility_bus() {
  local bus_launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$bus_launcher" ] || fail "missing $bus_launcher (scripts/setup installs at-spi2-core)"
  "$bus_launcher" --launch-immediately --a11y=1 >"$work/bus.log" 2>&1 &
  launcher_pid=$!
  pids+=("$launcher_pid")
  # Asked only once the launcher holds its name: asking before would have the session bus start a
  # second launcher of its own.
  launcher_up() {
    kill -0 "$launcher_pid" 2>/dev/null || fail "the accessibility bus did not start ($bus_launcher ended)"
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true
  }
  wait_for launcher_up || fail "the accessibility bus did not start ($bus_launcher took no name on the session bus)"
  a11y_address() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p"
  }
  has_a11y_bus() { [ -n "$(a11y_address)" ]; }
  wait_for has_a11y_bus || fail "the accessibility bus did not start (no address from $bus_launcher)"
  registry_answers() {
    gdbus call --address "$(a11y_address)" --dest org.a11y.atspi.Registry \
      --object-path /org/a11y/atspi/accessible/root \
      --method org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
  }
  wait_for registry_answers || fail "the accessibility bus's registry does not answer"
}

# ---- Orca, the desktop's screen reader, as a listener hears it
# For a test inside the session bus (start_program_on_bus has run): the tools Orca needs.
orca_launcher=/usr/bin/orca
need_orca() {
  [ -f "$orca_launcher" ] || { echo "missing $orca_launcher (scripts/setup installs orca)" >&2; exit 1; }
}

# Orca with its speech going to its debug log, "$work/orca-debug.log" (`speech`): every "SPEECH
# OUTPUT" line is what it says. Its own launcher is copied with two changes: the debug file is
# written line by line, so that each spoken line can be read as it is said; and the check for
# other Orcas of the same user is left out, since this one listens on the test's own buses only
# (another, on the user's own desktop or in a test beside this one, is no conflict). Its process
# is orca_pid. The steps' record starts empty ("$work/heard.txt", `heard_log`).
start_orca() {
  speech="$work/orca-debug.log"
  local launcher="$work/orca-launcher"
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
  mark=1
  heard_log="$work/heard.txt"
  : >"$heard_log"
}

# The spoken lines from line $1 of the debug log on, one a line, as Orca said them.
# A line is "SPEECH OUTPUT: 'text'", then the voice or the key's state when there is one.
spoken_from() {
  grep -a "SPEECH OUTPUT: '" "$speech" | tail -n +"$1" |
    sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *\(voice=\|{\).*$//" -e "s/'[^']*$//"
}
spoken_count() { grep -ac "SPEECH OUTPUT: '" "$speech" || true; }
# A wait for Orca's speech ends at once, saying so, when Orca's process has gone: nothing more
# will be said. (Orca has now and then ended without a trace.)
orca_still_runs() {
  [ -z "${orca_pid:-}" ] || kill -0 "$orca_pid" 2>/dev/null ||
    fail_heard "Orca ended (its process $orca_pid is gone) while the test waited for its speech"
}
# ---- What a listener hears, timed (speech_times.py)
# Starts speech_times.py's two listeners: what the program shows on the accessibility bus goes
# into "$shown", what Orca says into "$said", each line with its time. With KIREVO_SILENCE_KEEP
# naming a folder, both and Orca's log are kept there at the run's end, a failed run's too.
start_speech_times() {
  local here_dir
  here_dir=$(dirname "${BASH_SOURCE[0]}")
  shown="$work/shown.txt"
  said="$work/said.txt"
  keep_speech_logs() {
    [ -z "${KIREVO_SILENCE_KEEP:-}" ] ||
      cp "$shown" "$said" "$speech" "$KIREVO_SILENCE_KEEP/" 2>/dev/null || true
  }
  trap 'run_status=$?; keep_speech_logs; end_inside_session_bus "$run_status"' EXIT
  "$python" "$here_dir/speech_times.py" listen "$program_pid" "$shown" >"$work/listener.log" 2>&1 &
  pids+=($!)
  "$python" "$here_dir/speech_times.py" follow "$speech" "$said" >>"$work/listener.log" 2>&1 &
  pids+=($!)
  listening() { grep -q "^listening$" "$shown" 2>/dev/null; }
  wait_for listening || fail "the listener did not come on the accessibility bus"
}
# The driver's pace: the next key once Orca has said $1, or after 10 s.
paced() { heard "$1" 10 || echo "(not heard within 10 s: $1)" >>"$heard_log"; }
# The time Orca first said $1 since $2 (a time as "$said" has it), or now.
said_at() {
  local at
  at=$(awk -F'\t' -v t="$2" -v w="$1" '$1 >= t && $2 == "spoken" && index($3, w) { print $1; exit }' "$said")
  [ -n "$at" ] && echo "$at" || now
}
# The supplied car printed whole into a PDF file by paced keys in the main window: 図面作成,
# 全部印刷, ＯＫ of the size dialog, はい, and Return on the file the PDF dialog proposes (in the
# home folder); it ends once the file is written and Orca has said the button the road started
# from. `print_start` is the time of ＯＫ's key and `print_field` the time Orca said the PDF
# dialog's name field; the commands $1, $2 and $3 (each if given) run just before ＯＫ's key,
# once the field was said, and once the file is written.
paced_print_into_pdf() {
  tab_to "図面作成(図面を印刷しよう)"
  key space
  paced "１つずつ見る"
  tab_to "全部印刷"
  key space
  paced "展開図の大きさを変更"
  paced "立体の大きさを指示できます。"
  tab_to "ＯＫ push button"
  print_start=$(now)
  [ -z "${1:-}" ] || $1
  key space
  paced "はい push button"
  key Return
  paced "ファイル名(N): text"
  print_field=$(said_at "ファイル名(N): text" "$print_start")
  [ -z "${2:-}" ] || $2
  key Return
  pdf_done() { [ -s "$HOME/kirevo.pdf" ] && gone "PDFファイルに印刷"; }
  wait_for pdf_done || fail_heard "no PDF file was written"
  [ -z "${3:-}" ] || $3
  paced "図面作成(図面を印刷しよう)"
}

# Whether Orca has named a control that took the focus after line $1 of its debug log (the log's
# length when the key was sent): its log records the new focus with the control's role and name
# ("ORCA: Changing locusOfFocus from … to [push button | ＯＫ]"), and then it says its words for
# it ("ＯＫ push button."; a control whose role it does not say, as a filler, by its name alone).
# What it said before that focus (a late text of the control before) does not count, nor does
# the key's own echo ("tab", logged with its voice as "'tab ' {…}"), a focus on a part without a
# name ("[text | ]", the field inside an editable drop-down) or a notification said after it
# (the program's text of the key before).
named_focus_from() {
  awk -v from="$1" '
    NR <= from { next }
    index($0, "SPEECH OUTPUT: \047") {
      if (moved && !index($0, "\047 {") && !index($0, "SPEECH OUTPUT: \047notification ")) {
        found = 1
        exit
      }
      next
    }
    index($0, "ORCA: Changing locusOfFocus from ") {
      to = substr($0, index($0, "] to [") + 6)
      moved = to !~ /^[^|\]]*\| *\]/
    }
    END { exit !found }' "$speech"
}
# Waits until Orca has said one of the texts $2… (fixed texts within a spoken line) since the
# mark, at most $1 seconds; the lines up to it are kept, in order, in "$heard_log", and the mark
# moves past it. Fails, showing what Orca said, when it said none of them.
heard_one_of() {
  local seconds=$1 line want
  shift
  local wanted=()
  for want in "$@"; do wanted+=(-e "$want"); done
  said_one() { spoken_from "$mark" | grep -nF "${wanted[@]}" | head -n 1 | cut -d: -f1; }
  said_one_it() { [ -n "$(said_one)" ] || { orca_still_runs; false; }; }
  wait_s=$seconds wait_for said_one_it || fail_heard "Orca did not say \"$*\""
  line=$(said_one)
  spoken_from "$mark" | head -n "$line" >>"$heard_log"
  mark=$((mark + line))
}
# Fails, saying what Orca said in the steps before and since the last one, the debug log and the
# program's output copied to KIREVO_ORCA_DEBUG_COPY when it is set.
fail_heard() {
  echo "Orca said in the steps before:" >&2
  sed 's/^/  /' "$heard_log" >&2
  echo "and since the last step:" >&2
  spoken_from "$mark" | sed 's/^/  /' >&2
  [ -z "${KIREVO_ORCA_DEBUG_COPY:-}" ] ||
    { cp "$speech" "$KIREVO_ORCA_DEBUG_COPY"; cp "$work/program.log" "$KIREVO_ORCA_DEBUG_COPY.program"; }
  fail "$@"
}
# Waits until Orca has said $1 (a fixed text within a spoken line) since the mark (mark, the
# first line of the step's speech); the lines up to it are kept, in order, for the report, and
# the mark moves past it. With a second argument the wait ends after that many seconds, and the
# result says whether it was said.
heard() {
  local want=$1 line
  said() { spoken_from "$mark" | grep -nF -- "$want" | head -n 1 | cut -d: -f1; }
  said_it() { [ -n "$(said)" ] || { orca_still_runs; false; }; }
  if [ -n "${2:-}" ]; then
    wait_s=$2 wait_for said_it || return 1
  else
    wait_for said_it || fail_heard "Orca did not say \"$want\""
  fi
  line=$(said)
  spoken_from "$mark" | head -n "$line" >>"$heard_log"
  mark=$((mark + line))
}
# Fails when Orca said $2 (a fixed text) in the last $1 lines that heard() kept.
not_in_step() {
  local step_lines=$1 unwanted=$2
  if tail -n "$step_lines" "$heard_log" | grep -qF -- "$unwanted"; then
    sed 's/^/  /' "$heard_log" >&2
    fail "Orca said \"$unwanted\" in a step that should not have it"
  fi
}
# Like heard, and then fails when the step's lines hold $2 as well.
heard_alone() {
  local before
  before=$(wc -l <"$heard_log")
  heard "$1"
  not_in_step $(($(wc -l <"$heard_log") - before)) "$2"
}
# After tab_to: the control's value $1 (a fixed text) said with its name, in the lines tab_to
# kept or, as Orca reads the value after the name, in those that follow them.
heard_with_focus() {
  tail -n 3 "$heard_log" | grep -qF -- "$1" || heard "$1" "$wait_s" ||
    fail_heard "Orca did not say \"$1\" with the control that has the focus"
}
key() { timeout 20 xdotool key --clearmodifiers "$@"; }
# Seconds since the epoch, to the millisecond.
now() { date +%s.%3N; }
# Sends the key $1 and waits, at most `wait_s`, until Orca has named the control that took the
# focus; $2 says on the way to what, when it fails.
focus_key() {
  local from
  from=$(wc -l <"$speech")
  key "$1"
  key_answered() { named_focus_from "$from" || { orca_still_runs; false; }; }
  wait_for key_answered ||
    fail_heard "Orca named no control that took the focus within $wait_s s of $1$2"
}
# Tab until Orca names the control $1 as the one with the focus (at most 40 stops), as a listener
# does it: each Tab only once Orca has named the control the Tab before gave the focus to, however
# long Orca takes (at most `wait_s` for each), so that the keys never run ahead of its speech and
# a name said late is matched to the stop it belongs to.
tab_to() {
  local i n
  for ((i = 1; i <= 40; i++)); do
    n=$(($(spoken_count) + 1))
    focus_key Tab " $i on the way to \"$1\""
    if spoken_from "$n" | grep -qF -- "$1"; then
      spoken_from "$mark" | head -n $(($(spoken_count) - mark + 1)) >>"$heard_log"
      mark=$(($(spoken_count) + 1))
      return 0
    fi
  done
  fail_heard "Tab did not reach \"$1\""
}
# The window titled $1 (to_main_window: the main window, $title) gets the keys as the window
# manager's switch gives them.
to_window() {
  timeout 20 xdotool windowactivate --sync "$(window_id "$1")" >/dev/null 2>&1 ||
    wmctrl -i -a "$(window_id "$1")"
}
to_main_window() { to_window "$title"; }

# ---- A Wayland desktop: a headless sway compositor with its own XWayland
# The compositor, headless, its windows floating as on GNOME or KDE Plasma, in a user namespace of
# its own as user 1000 (sway refuses to run as root). It writes its children's environment (its
# Wayland and X displays) to "$work/sway.env" once it runs; then SWAYSOCK and WAYLAND_DISPLAY are
# exported, x_display is its X server's display, DISPLAY is unset and sway_pid is its process.
start_sway() {
  cat >"$work/sway.conf" <<EOF
xwayland enable
output HEADLESS-1 resolution 1600x1200
for_window [title=".*"] floating enable
exec env > '$work/sway.env'
EOF
  rm -f "$work/sway.env"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    unshare --user --map-user=1000 --map-group=1000 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  pids+=("$sway_pid")
  desktop_runs() { grep -q '^SWAYSOCK=' "$work/sway.env" 2>/dev/null && grep -q '^DISPLAY=' "$work/sway.env"; }
  if ! wait_for desktop_runs; then
    tail -n 20 "$work/sway.log" >&2
    kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start (a user namespace may not be allowed here)"
    fail "sway gave no Wayland and X displays"
  fi
  export SWAYSOCK WAYLAND_DISPLAY
  SWAYSOCK=$(env_of_desktop SWAYSOCK)
  WAYLAND_DISPLAY=$(env_of_desktop WAYLAND_DISPLAY)
  x_display=$(env_of_desktop DISPLAY)
  unset DISPLAY
}
env_of_desktop() { sed -n "s/^$1=//p" "$work/sway.env"; }

# "shell app_id class" of the window titled exactly $1 in the compositor's tree (empty: none).
tree_window() {
  swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("type") in ("con", "floating_con"):
        print(n.get("shell"), n.get("app_id"), (n.get("window_properties") or {}).get("class"))
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1"
}
on_desktop() { [ -n "$(tree_window "$1")" ]; }
off_desktop() { [ -z "$(tree_window "$1")" ]; }
