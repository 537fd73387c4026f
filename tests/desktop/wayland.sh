#!/usr/bin/env bash
# The program on a Wayland desktop: a headless sway compositor with its own XWayland, its windows
# floating as on GNOME or KDE Plasma. Started as the launcher starts it, the program runs on the
# X server the desktop offers and natively on Wayland when there is none; a platform the user
# chose (QT_QPA_PLATFORM, -platform) wins. On native Wayland (read from the protocol log,
# WAYLAND_DEBUG=1) each window shown modally is given its owner's window as parent and the tool
# windows none; the windows carry the launcher's name as app id; a refused second start and a
# quit end without taking the toolkit's display down. Keys are typed through the compositor's
# virtual keyboard (wtype).
#
#   wayland.sh <program> <installation folder to copy>
#
# sway refuses to run as root, so it runs in a user namespace of its own as user 1000. Every
# wait is bounded; every process the test starts is ended at its end.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" sway swaymsg Xwayland unshare wtype python3 lha

start_sway

# Types on the focused window through a virtual keyboard that lives for the whole sequence (a
# keyboard that comes and goes between keys takes the focus, and an open menu, with it).
keys() { timeout 60 wtype -s 400 "$@" -s 300; }
focus() { swaymsg "[title=\"$1\"] focus" >/dev/null; }

# Starts the program with the environment given before it (VAR=value ... --), and its arguments;
# its output goes to `program_log` when that is set.
start_program() {
  local settings=()
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  env "${settings[@]}" "$work/inst/kirevo2" "$@" >>"${program_log:-$work/program.log}" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}
running() { kill -0 "$program_pid" 2>/dev/null; }
ended() { ! running; }
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  wait_for off_desktop "$title" || fail "the main window stayed after the program ended"
}

# The window system the program picks: "xwayland" or "xdg_shell" (native Wayland).
picks() {  # expected shell, what, environment -- arguments
  local expected=$1 what=$2
  shift 2
  start_program "$@"
  wait_for on_desktop "$title" || fail "$what: the main window did not come up"
  local shell
  shell=$(tree_window "$title" | cut -d' ' -f1)
  [ "$shell" = "$expected" ] || fail "$what: the program ran on $shell, not on $expected"
  echo "$what: $shell"
}

picks xwayland "the desktop with an X server" DISPLAY="$x_display" --
# X11 names the windows by the program file, as the launcher's StartupWMClass says.
[ "$(tree_window "$title" | cut -d' ' -f3)" = kirevo2 ] ||
  fail "the main window's X11 class is $(tree_window "$title" | cut -d' ' -f3), not kirevo2"
stop_program

picks xdg_shell "the user's QT_QPA_PLATFORM" DISPLAY="$x_display" QT_QPA_PLATFORM=wayland --
stop_program
picks xdg_shell "the user's -platform" DISPLAY="$x_display" -- -platform wayland
stop_program

# Native Wayland, without an X server, with the protocol log, and a model (the supplied car's)
# opened from the command line.
mkdir -p "$work/model"
(cd "$work/model" && lha -xq "$work/inst/model/car+2.lzh") || fail "the supplied model package did not unpack"
program_log="$work/native.log" picks xdg_shell "the desktop without an X server" WAYLAND_DEBUG=1 -- \
  "$work/model/car.tmo"
main_pid=$program_pid
[ "$(tree_window "$title" | cut -d' ' -f2)" = kirevo ] ||
  fail "the main window's app id is $(tree_window "$title" | cut -d' ' -f2), not kirevo"
echo "the app id is kirevo"
# Each window's owner as the protocol log gives it: "window<TAB>owner" (owner empty: none), for
# every window the program opened, by the titles they had.
owners() {
  python3 - "$1" <<'EOF'
import re, sys
made = re.compile(r"get_toplevel\(new id xdg_toplevel@(\d+)\)")
title = re.compile(r"-> xdg_toplevel@(\d+)\.set_title\(\"(.*)\"\)")
parent = re.compile(r"-> xdg_toplevel@(\d+)\.set_parent\((?:xdg_toplevel@(\d+)|nil)\)")
# A window's owner is read once it has its title and its parent (either may come first); a
# toplevel's number is used again once it has gone.
titles, parents, out = {}, {}, set()
for line in open(sys.argv[1], errors="replace"):
    if m := made.search(line):
        titles.pop(m[1], None)
        parents[m[1]] = ""
    elif m := parent.search(line):
        parents[m[1]] = titles.get(m[2], "?") if m[2] else ""
        if m[1] in titles:
            out.add((titles[m[1]], parents[m[1]]))
    elif m := title.search(line):
        titles[m[1]] = m[2]
        out.add((m[2], parents.get(m[1], "")))
for name, owner in sorted(out):
    print(f"{name}\t{owner}")
EOF
}
owned_by() {  # window, owner
  owners "$work/native.log" | grep -qxF "$1"$'\t'"$2"
}
wait_for on_desktop "モデル「赤い車」" || fail "the model did not open in the model window"
# The model window's print menu (印刷オマケ, 印刷のメニュー) belongs to the model window.
focus "^モデル「赤い車」\$"
keys -M alt -k p -m alt -s 500 -k s
wait_for on_desktop "印刷" || fail "no print menu from the model window"
swaymsg '[title="^印刷$"] kill' >/dev/null
wait_for off_desktop "印刷" || fail "the print menu stayed after its close box"
# The rename dialog (Ctrl+R) belongs to the main window.
focus "^$title\$"
keys -M ctrl -k r -m ctrl
wait_for on_desktop "入力" || fail "no name dialog after Ctrl+R"
keys -k Escape
wait_for off_desktop "入力" || fail "the name dialog stayed after Escape"
for pair in "印刷:モデル「赤い車」" "入力:$title"; do
  owned_by "${pair%%:*}" "${pair#*:}" ||
    fail "the window ${pair%%:*} was not given ${pair#*:} as its parent: $(owners "$work/native.log" | tr '\t\n' '<;')"
done
for tool in "モデル画面" "モデル「赤い車」" "$title"; do
  ! owners "$work/native.log" | grep -q "^$tool"$'\t.' ||
    fail "the window $tool was given a parent: $(owners "$work/native.log" | tr '\t\n' '<;')"
done
echo "the modal windows belong to the windows that showed them, the tool windows to none"

# The toolkit's display is not taken down after the last box or window has gone.
display_taken_down() { grep -Eq -- '-> (xdg_wm_base@[0-9]+\.destroy|wl_data_device@[0-9]+\.release)\(' "$1"; }

# A second start is refused with a box; OK ends it at once.
program_log="$work/second.log" start_program WAYLAND_DEBUG=1 --
second_pid=$program_pid
box_up() { grep -qs 'set_title(' "$work/second.log"; }
wait_for box_up || fail "the second start showed no box"
sleep 1
keys -k Return
wait_for ended || fail "the refused second start still runs after OK"
wait "$second_pid" || fail "the refused second start ended with status $?"
! display_taken_down "$work/second.log" ||
  fail "the refused second start took the toolkit's display down before it ended"
echo "the refused second start ended the quick way"

# The quit: the compositor's close, then Yes.
program_pid=$main_pid
swaymsg "[title=\"^$title\$\"] kill" >/dev/null
wait_for on_desktop "確認" || fail "no quit question after the compositor's close"
keys -k Return
wait_for ended || fail "the program still runs after Yes"
wait "$main_pid" || fail "the program ended with status $?"
! display_taken_down "$work/native.log" || fail "the quit took the toolkit's display down before it ended"
echo "the quit ended the quick way"
echo "passed"
