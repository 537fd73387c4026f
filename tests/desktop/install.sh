#!/usr/bin/env bash
# The program installed as a desktop application by scripts/install, into folders of the test's
# own (the program folder, home, data and configuration folders): the launcher passes
# desktop-file-validate; model, solid and animation files get their types and the launcher as
# their default application; the launcher's Exec line, run by the desktop's own launcher (GLib's
# `gio launch`) with a model whose name holds blanks and Japanese letters, starts the installed
# program with that model open and the program's icon on its windows, under a virtual X server
# with openbox; a second start while it runs shows the refusal box and opens nothing; an install
# over the installation keeps the user's models and what an update added; the uninstall removes
# the launcher, icon, types and default application and names what it kept.
#
#   install.sh <built program> <source folder>
#
# The built program is installed as it is (`--program`), so the test builds nothing.
set -euo pipefail

program=$1
src=$2
wait_s=${KIREVO_DESKTOP_WAIT:-120}

source "$(dirname "$0")/session.sh"
need_tools desktop-file-validate xdg-mime update-mime-database update-desktop-database gio \
  Xvfb openbox wmctrl xdotool xprop convert identify
work=$(new_scratch kirevo-install)
pids=()
export KIREVO_PROGRAM_FILES="$work/ユーザー programs"
dest="$KIREVO_PROGRAM_FILES/Verdalis PRO"
# The processes running the installed program.
program_pids() { processes_of "$dest/kirevo2"; }
cleanup() {
  local status=$?
  # The program before the X server, which it would otherwise see go.
  for pid in $(program_pids); do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    for log in install.log program.log; do
      [ -f "$work/$log" ] && { echo "--- $log" >&2; tail -n 40 "$work/$log" >&2; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The user's folders and the program folder are the test's; no desktop is running, so the
# desktop tools take their plain freedesktop.org ways.
use_own_user_folders
mkdir -p "$XDG_CONFIG_HOME"
unset DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER
apps="$XDG_DATA_HOME/applications"
entry="$apps/kirevo.desktop"
# An association of the user's own, which install and uninstall leave as it is.
printf '[Default Applications]\ntext/plain=other.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

run_install() {
  bash "$src/scripts/install" --program "$program" "$@" >"$work/install.log" 2>&1 ||
    fail "scripts/install $* ended with status $?"
}
same_file() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }

# Program folders whose names the launcher's Exec line must quote: the characters that the
# desktop entry rules escape start the program at that path with the file, as one argument, and
# nothing else; a folder with a "%", which GLib's launchers cannot find, is refused.
echo "installing into odd folders"
recorder="$work/recorder"
printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >"%s"\n' "$work/started" >"$recorder"
chmod +x "$recorder"
touch "$work/a model.tmo"
odd="$work/odd \$HOME \"q\" back\\slash \`date\` 'x'"
KIREVO_PROGRAM_FILES=$odd bash "$src/scripts/install" --program "$recorder" >"$work/install.log" 2>&1 ||
  fail "scripts/install into $odd ended with status $?"
desktop-file-validate "$entry" || fail "desktop-file-validate finds fault with the launcher in $odd"
gio launch "$entry" "$work/a model.tmo" || fail "gio launch ended with status $?"
started() { [ -s "$work/started" ]; }
wait_for started || fail "the launcher did not start the program in $odd"
[ "$(cat "$work/started")" = "$odd/Verdalis PRO/kirevo2
$work/a model.tmo" ] || fail "the launcher in $odd ran: $(cat "$work/started")"
KIREVO_PROGRAM_FILES=$odd bash "$src/scripts/install" --uninstall --all >"$work/install.log" 2>&1
KIREVO_PROGRAM_FILES="$work/50%" bash "$src/scripts/install" --program "$recorder" \
  >"$work/install.log" 2>&1 && fail "an install into a folder with a % went ahead"
grep -q 'holds .* a %' "$work/install.log" || fail "the refused install does not say why"
[ ! -e "$work/50%" ] && [ ! -e "$entry" ] || fail "the refused install wrote files"

echo "installing"
run_install
[ -x "$dest/kirevo2" ] || fail "no program in $dest"
same_file "$program" "$dest/kirevo2"
for f in model moyou newmodel original temp; do
  [ -d "$dest/$f" ] || fail "no folder $f in the installation"
done
(cd "$src/install" && find . -type f ! -name .gitkeep) | while IFS= read -r f; do
  same_file "$src/install/$f" "$dest/$f"
done
[ ! -e "$dest/kirevo_update" ] || fail "the updater was installed"

# The launcher, its icon and the file types.
desktop-file-validate "$entry" || fail "desktop-file-validate finds fault with the launcher"
grep -qx 'Exec="'"$dest"'/kirevo2" %f' "$entry" || fail "the launcher's Exec line: $(grep ^Exec "$entry")"
for size in 48 256; do
  icon="$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps/kirevo.png"
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x$size" ] ||
    fail "no ${size}x$size icon in the user's hicolor theme"
done

models="$work/my models"
mkdir -p "$models"
# A model without a title, so that its window is named by the file's name: the fuzz corpus's
# prism with the five letters of its title ("title", from byte 421) left out.
model="$models/紙の 車 モデル.tmo"
prism="$src/fuzz/corpus/model_file/prism.tmo"
{ head -c 421 "$prism"; tail -c +427 "$prism"; } >"$model"
cp "$model" "$models/second.tmo"
cp "$model" "$models/LOUD.TMO"
cp "$src/fuzz/corpus/solid_file/prism.tob" "$models/prism.tob"
cp "$src/fuzz/corpus/animation_file/two.toa" "$models/walk.toa"
cp "$dest/moyou/system.ttx" "$models/list.ttx"
cp "$dest/model/car+2.lzh" "$models/car+2.lzh"
# file: its type, and whether the launcher is that type's default application
types_and_defaults() {
  cat <<EOF
$model|application/x-kirevo-model|yes
$models/LOUD.TMO|application/x-kirevo-model|yes
$models/prism.tob|application/x-kirevo-solid|yes
$models/walk.toa|application/x-kirevo-animation|yes
$models/list.ttx|application/x-font-ttx|no
$models/car+2.lzh||no
EOF
}
check_types() {
  local file want ours type default
  while IFS='|' read -r file want ours; do
    type=$(xdg-mime query filetype "$file")
    [ -z "$want" ] || [ "$type" = "$want" ] || fail "$file has the type $type, not $want"
    default=$(xdg-mime query default "$type")
    if [ "$ours" = yes ]; then
      [ "$default" = kirevo.desktop ] || fail "the default for $type is '$default'"
    else
      case $type in application/x-kirevo-*) fail "$file has the program's type $type" ;; esac
      [ "$default" != kirevo.desktop ] || fail "the launcher claims $type"
    fi
  done < <(types_and_defaults)
}
check_types
echo "the launcher validates; models, solids and animations have their types and open in it"

# A desktop session: a virtual X server and openbox.
start_session
instances() { program_pids | wc -l; }
one_left() { [ "$(instances)" -eq 1 ]; }

echo "opening the model through the launcher"
gio launch "$entry" "$model" >>"$work/program.log" 2>&1 || fail "gio launch ended with status $?"
main="KIREVO Professional"
model_window="モデル「紙の 車 モデル」"
wait_for shows "$main" || fail "the main window did not come up"
wait_for shows "$model_window" || fail "the model window does not show the model"
# The program's icon on its main window, as the window manager reads it: the 48 x 48 picture,
# the same as the launcher's (Qt keeps the picture's colours premultiplied by their cover, so the
# colours of a pixel that is not opaque may differ by that rounding).
main_id=$(window_id "$main")
convert "$XDG_DATA_HOME/icons/hicolor/48x48/apps/kirevo.png" -depth 8 BGRA:"$work/png48.bgra"
xprop -id "$main_id" -notype 32c _NET_WM_ICON | python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
shown = b""
while values:
    w, h = values[0], values[1]
    if (w, h) == (48, 48):
        shown = b"".join(v.to_bytes(4, "little") for v in values[2:2 + w * h])
    values = values[2 + w * h:]
drawn = open(sys.argv[1], "rb").read()
def premultiplied(p):
    return [p[i + c] * p[i + 3] / 255 for i in range(0, len(p), 4) for c in range(3)] + list(p[3::4])
sys.exit(len(shown) != len(drawn) or
         max(abs(a - b) for a, b in zip(premultiplied(shown), premultiplied(drawn))) > 1)
' "$work/png48.bgra" || fail "the main window's 48 x 48 icon is not the launcher's"
grep -q "^PATH=$dest\$" "$XDG_CONFIG_HOME/kirevo/registry.ini" ||
  fail "the installation record names no $dest"
echo "the model is open in the installed program, whose window shows the launcher's icon"

# A second start while the program runs: the refusal box, and the file is not opened.
gio launch "$entry" "$models/second.tmo" >>"$work/program.log" 2>&1 || fail "gio launch ended with status $?"
box="紙凪"
wait_for shows "$box" || fail "no box at the second start"
second_is_up() { [ "$(instances)" -eq 2 ]; }
second_is_up || fail "the box is not the second start's"
box_id=$(window_id "$box")
timeout 20 xdotool windowactivate --sync "$box_id" >/dev/null 2>&1 || wmctrl -i -a "$box_id"
timeout 20 xdotool key --clearmodifiers Return
wait_for one_left || fail "the second start did not end after its box"
shows "$model_window" || fail "the second start changed the model shown"
gone "モデル「second」" || fail "the second start opened its file"
for pid in $(program_pids); do kill "$pid"; done
wait_for gone "$main" || fail "the program did not end"
record=$(cat "$XDG_CONFIG_HOME/kirevo/registry.ini")
echo "a second start shows the box and opens nothing"

# Installing again: the program and what it ships are replaced; the user's models, the new
# models and what an update added to model/ stay.
printf 'mine' >"$dest/original/mine.tmo"
printf 'new' >"$dest/newmodel/fresh.tmo"
printf 'update' >"$dest/model/added+1.lzh"
printf 'old' >"$dest/kirevo2"
printf 'old' >"$dest/blank300.bmp"
printf 'old' >"$dest/moyou/system.ttx"
rm "$dest/model/car+2.jpg"
run_install
same_file "$program" "$dest/kirevo2"
for f in blank300.bmp moyou/system.ttx model/car+2.jpg temp/dontdel.bmp; do
  same_file "$src/install/$f" "$dest/$f"
done
[ "$(cat "$dest/original/mine.tmo")$(cat "$dest/newmodel/fresh.tmo")$(cat "$dest/model/added+1.lzh")" = \
  minenewupdate ] || fail "an install over the installation lost the user's files"
echo "an install over the installation keeps the user's files"

echo "uninstalling"
run_install --uninstall
[ ! -e "$entry" ] || fail "the launcher is left"
[ -z "$(find "$XDG_DATA_HOME/icons" -name 'kirevo*')" ] || fail "an icon is left"
[ ! -e "$XDG_DATA_HOME/mime/packages/kirevo.xml" ] || fail "the type package is left"
grep -q kirevo "$XDG_CONFIG_HOME/mimeapps.list" && fail "a default association is left"
grep -qx 'text/plain=other.desktop' "$XDG_CONFIG_HOME/mimeapps.list" ||
  fail "the user's own association went"
type=$(xdg-mime query filetype "$model")
[ "$type" != application/x-kirevo-model ] || fail "a model still has the program's type"
[ -z "$(xdg-mime query default application/x-kirevo-model)" ] || fail "the model type still has a default"
[ ! -e "$dest/kirevo2" ] && [ ! -e "$dest/moyou" ] && [ ! -e "$dest/temp" ] &&
  [ ! -e "$dest/blank300.bmp" ] && [ ! -e "$dest/model/car+2.lzh" ] || fail "shipped files are left"
[ "$(cd "$dest" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = \
  "./model/added+1.lzh ./newmodel/fresh.tmo ./original/mine.tmo " ] ||
  fail "the uninstall kept $(cd "$dest" && find . -type f)"
for said in "Kept in $dest:" "original/ (your models: 1 file)" "newmodel/ (your models: 1 file)" "model/added+1.lzh"; do
  grep -qF "$said" "$work/install.log" || fail "the uninstall does not say \"$said\""
done
[ "$(cat "$XDG_CONFIG_HOME/kirevo/registry.ini")" = "$record" ] || fail "the uninstall changed the record"

run_install --uninstall --all
[ ! -e "$dest" ] || fail "--all left the installation folder"

# --- A program folder whose name holds a backslash -----------------------------------------------
# The program started there finds its installation ("\moyou\system.ttx" below its folder, the
# backslash of the folder's own name a letter of it) and shows its main window, and a model whose
# file name holds a backslash, opened through the launcher as a double click opens it, shows in
# the model window under its whole name.
echo "running from a program folder with a backslash"
back_folder="$work/back\\slash programs"
back_dest="$back_folder/Verdalis PRO"
back_pids() { processes_of "$back_dest/kirevo2"; }
run_install "$back_folder"
back_model="$models/my\\model.tmo"
cp "$model" "$back_model"
gio launch "$entry" "$back_model" >>"$work/program.log" 2>&1 || fail "gio launch ended with status $?"
wait_for shows "$main" || fail "the program in $back_folder did not show its main window"
pids+=($(back_pids))
[ -n "$(back_pids)" ] || fail "the main window is not the program's in $back_folder"
wait_for shows "モデル「my\\model」" || fail "the model named with a backslash is not open"
for pid in $(back_pids); do kill "$pid"; done
wait_for gone "$main" || fail "the program in $back_folder did not end"
run_install --uninstall --all "$back_folder"
echo "the program runs from a folder with a backslash and opens a model named with one"

# --- The installed program and the copy that scripts/run starts -----------------------------------
# Each writes its installation record at its start. The copy that scripts/run builds and starts
# from its source folder keeps its record in its build folder, so that the user's record goes on
# naming the installation, which the updater updates. The source folder here holds scripts/run
# with a setup that does nothing and a cmake that only lays out the build folder as the build
# does (the program beside the installation's files), with the test's program: nothing is built.
echo "the installed program and the one scripts/run starts"
run_install
gio launch "$entry" >>"$work/program.log" 2>&1 || fail "gio launch ended with status $?"
wait_for shows "$main" || fail "the installed program did not come up"
for pid in $(program_pids); do kill "$pid"; done
wait_for gone "$main" || fail "the installed program did not end"
record_file="$XDG_CONFIG_HOME/kirevo/registry.ini"
grep -qx "PATH=$dest" "$record_file" || fail "the installed program's start left no record of $dest"
source_copy="$work/source"
mkdir -p "$source_copy/scripts" "$work/bin"
cp "$src/scripts/run" "$source_copy/scripts/run"
printf '#!/bin/sh\n' >"$source_copy/scripts/setup"
printf '#!/bin/sh\nif [ "$1" = --build ]; then\n  mkdir -p "$2" && cp -r "%s/." "$2/" && cp "%s" "$2/kirevo2"\nfi\n' \
  "$src/install" "$program" >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
built="$source_copy/build/kirevo2"
PATH="$work/bin:$PATH" bash "$source_copy/scripts/run" >>"$work/program.log" 2>&1 &
pids+=($!)
wait_for shows "$main" || fail "the program scripts/run started did not come up"
[ -n "$(processes_of "$built")" ] || fail "the main window is not the one of $built"
for pid in $(processes_of "$built"); do kill "$pid"; done
wait_for gone "$main" || fail "the program scripts/run started did not end"
grep -qx "PATH=$dest" "$record_file" ||
  fail "after scripts/run's program the user's record says $(grep '^PATH=' "$record_file")"
grep -qx "PATH=$source_copy/build" "$source_copy/build/config/kirevo/registry.ini" ||
  fail "scripts/run's program kept no record of its own in its build folder"
run_install --uninstall --all
echo "the user's record names the installed program after scripts/run's has started"
echo "passed"
