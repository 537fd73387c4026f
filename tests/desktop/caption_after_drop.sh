#!/usr/bin/env bash
# The model window's caption after a package is dragged from a file manager and let go on the
# model view, under openbox on a virtual X server of its own: with the model window the active
# window when the drop comes and with the main window active, before any print and after every
# part was printed into a PDF file. The drop comes through the X11 drag-and-drop protocol from a
# drag source of the test's own (drag_source.c, built here), which leaves the keyboard where it
# was; the caption is read from the window's WM_NAME and _NET_WM_NAME as the window manager reads
# them.
#
#   caption_after_drop.sh <program> <installation folder to copy>
#
# Every wait is bounded; the folders the program and the toolkit write are the test's own.
set -euo pipefail

program=$1
install_src=$2
title="KIREVO Professional"
car_caption="モデル「赤い車」"
house_caption="モデル「赤い屋根の家」"
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
begin_program_test "$program" "$install_src" Xvfb openbox wmctrl xdotool xprop lha gcc
gcc -O1 -o "$work/drag_source" "$(dirname "$0")/drag_source.c" -lX11 ||
  fail "the drag source did not build (scripts/setup installs libx11-dev)"

mkdir -p "$work/model"
(cd "$work/model" && lha -xq "$work/inst/model/car+2.lzh") || fail "the supplied car did not unpack"
car_package="$work/inst/model/car+2.lzh"
house_package="$work/inst/model/house+8.lzh"

start_session
"$work/inst/kirevo2" "$work/model/car.tmo" >>"$work/program.log" 2>&1 &
pids+=($!)
wait_for shows "$title" || fail "the main window did not come up"
wait_for shows "$car_caption" || fail "the car did not come up in the model window"
model_window=$(window_id "$car_caption")

# The model window's caption as the window manager reads it, "WM_NAME|_NET_WM_NAME".
caption_of() {
  local wm_name net_name
  wm_name=$(xprop -id "$model_window" WM_NAME | sed -n 's/^WM_NAME([^)]*) = "\(.*\)"$/\1/p')
  net_name=$(xprop -id "$model_window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME([^)]*) = "\(.*\)"$/\1/p')
  echo "$wm_name|$net_name"
}
captioned() { [ "$(caption_of)" = "$1|$1" ]; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }

# The package $1 let go on the model view with the window $2 active; the caption must become $3.
drop_with_active() {  # package, active window's id, caption
  timeout 20 xdotool windowactivate --sync "$2" >/dev/null 2>&1 || wmctrl -i -a "$2"
  wait_s=20 wait_for active_is "$2" || fail "the window $2 did not become the active one"
  local x y
  read -r x y < <(xdotool getwindowgeometry --shell "$model_window" |
    awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x + 270, y + 200 }')
  "$work/drag_source" "$model_window" "$x" "$y" "$1" || fail "the model window did not take the drop of $1"
  wait_s=30 wait_for captioned "$3" ||
    fail "the model window's caption is $(caption_of), not $3, after the drop of $1"
}

main_window=$(window_id "$title")
for print in none after; do
  if [ "$print" = after ]; then
    rm -f "$HOME/kirevo.pdf"
    print_all_into_pdf
  fi
  drop_with_active "$house_package" "$model_window" "$house_caption"
  echo "print $print: the house dropped on the active model window: $(caption_of)"
  drop_with_active "$car_package" "$main_window" "$car_caption"
  echo "print $print: the car dropped with the main window active: $(caption_of)"
done
echo "passed"
