#!/usr/bin/env bash
# An install or uninstall by scripts/install that a full disk stops half-way leaves the new copies
# it was making, "<file>.new-<its process number>", beside the files it writes; the next run
# removes them, in the installation folder (beside the program and the files it ships) and
# beside the icons, the file types, the launcher and the list of default applications, and the
# uninstall names none of them among what it kept. Nothing else of such a name goes: not in the
# folders of the user's models, not beside a file the installer does not write, not a name that
# only looks like one, a folder or a link. The disk is filled by a file size limit, so the copy of
# the program (the largest file) falls short while every file before it fits.
#
#   install_interrupted.sh <built program> <source folder>
set -euo pipefail

program=$1
src=$2

source "$(dirname "$0")/session.sh"
need_tools xdg-mime update-mime-database update-desktop-database
work=$(new_scratch kirevo-install-stopped)
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -f "$work/install.log" ]; then
    echo "--- install.log" >&2
    tail -n 40 "$work/install.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

use_own_user_folders
mkdir -p "$XDG_CONFIG_HOME"
unset DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export KIREVO_PROGRAM_FILES="$work/programs"
dest="$KIREVO_PROGRAM_FILES/Verdalis PRO"
data=$XDG_DATA_HOME
config=$XDG_CONFIG_HOME
printf '[Default Applications]\ntext/plain=other.desktop\n' >"$config/mimeapps.list"

# scripts/install with its arguments; with a first argument "--limit KIB", under a file size
# limit of that many KiB. Its status is the function's.
run() {
  local limit=unlimited
  if [ "${1:-}" = --limit ]; then
    limit=$2
    shift 2
  fi
  # The shell's own word on a run the limit ends goes nowhere: the log tells what happened.
  { (ulimit -f "$limit" && exec bash "$src/scripts/install" --program "$program" "$@") \
    >"$work/install.log" 2>&1; } 2>/dev/null
}
# The names below the folder $1 that end in ".new-" and digits, one a line, sorted.
left_copies() { (cd "$1" && find . -name '*.new-[0-9]*' | sed 's|^\./||' | LC_ALL=C sort); }

largest_shipped=$(find "$src/install" -type f -printf '%s\n' | sort -n | tail -n 1)
limit_kib=$((largest_shipped / 1024 + 1))
[ "$(stat -c %s "$program")" -gt $((limit_kib * 1024)) ] ||
  fail "the program is too small to fall short under the limit"

echo "an install that the disk stops at the program"
run --limit "$limit_kib" && fail "the install under a size limit went through"
left_copies "$dest" | grep -qx 'kirevo2\.new-[0-9]*' ||
  fail "the stopped install left no new copy of the program: $(left_copies "$dest")"

# What earlier stopped runs left elsewhere (process numbers above any the system hands out), and
# names of the kind that are no run's leftovers.
leftovers=(
  "$dest/moyou/system.ttx.new-40000001"
  "$dest/model/car+2.lzh.new-40000002"
  "$data/icons/hicolor/48x48/apps/kirevo.png.new-40000003"
  "$data/mime/packages/kirevo.xml.new-40000004"
  "$data/applications/kirevo.desktop.new-40000005"
  "$config/mimeapps.list.new-40000006"
)
others=(
  "$dest/original/mine.tmo.new-40000007"
  "$dest/newmodel/fresh.tmo.new-40000008"
  "$dest/model/added+1.lzh.new-40000009"
  "$dest/kirevo2.new-4000x"
  "$dest/kirevo2.new-"
  "$dest/kirevo2.old-40000010"
)
for f in "${leftovers[@]}" "${others[@]}"; do
  mkdir -p "$(dirname "$f")"
  printf 'left' >"$f"
done
mkdir -p "$dest/blank300.bmp.new-40000011"
ln -s "$dest/original/mine.tmo.new-40000007" "$dest/moyou/sora.bmp.new-40000012"

echo "installing again"
run || fail "the install after the stopped one ended with status $?"
cmp -s "$program" "$dest/kirevo2" || fail "the program is not installed whole"
[ "$(left_copies "$dest" | tr '\n' ' ')" = \
  "blank300.bmp.new-40000011 kirevo2.new-4000x model/added+1.lzh.new-40000009 moyou/sora.bmp.new-40000012 newmodel/fresh.tmo.new-40000008 original/mine.tmo.new-40000007 " ] ||
  fail "the install left or took: $(left_copies "$dest" | tr '\n' ' ')"
for f in "${leftovers[@]}"; do
  [ ! -e "$f" ] || fail "the install left $f"
done
for f in "${others[@]}"; do
  [ "$(cat "$f")" = left ] || fail "the install took $f"
done
[ -d "$dest/blank300.bmp.new-40000011" ] && [ -L "$dest/moyou/sora.bmp.new-40000012" ] ||
  fail "the install took a folder or a link"
[ -z "$(left_copies "$data")$(left_copies "$config")" ] ||
  fail "left in the user's folders: $(left_copies "$data") $(left_copies "$config")"
echo "the next install removes what the stopped one left, and nothing else"

echo "an uninstall that the disk stops at the list of default applications"
printf 'left' >"$dest/kirevo2.new-40000013"
printf 'left' >"$dest/moyou/system.ttx.new-40000014"
run --limit 0 --uninstall && fail "the uninstall under a size limit went through"
[ -n "$(left_copies "$config")" ] || fail "the stopped uninstall left no new list"

echo "uninstalling again"
run --uninstall || fail "the uninstall after the stopped one ended with status $?"
[ -z "$(left_copies "$config")" ] || fail "the uninstall left $(left_copies "$config")"
[ ! -e "$dest/kirevo2.new-40000013" ] && [ ! -e "$dest/moyou/system.ttx.new-40000014" ] ||
  fail "the uninstall left new copies in the installation folder"
# The files the uninstall names as kept, beside the folders of the user's models.
kept=$(sed -n '/^Kept in /,/^To remove/{/^  .*[^)]$/p}' "$work/install.log" | tr '\n' '|')
[ "$kept" = "  kirevo2.new-|  kirevo2.new-4000x|  kirevo2.old-40000010|  model/added+1.lzh.new-40000009|" ] ||
  fail "the uninstall names as kept: $kept"
[ "$(cat "$dest/original/mine.tmo.new-40000007")$(cat "$dest/newmodel/fresh.tmo.new-40000008")" = leftleft ] ||
  fail "the uninstall took the user's files"
echo "passed"
