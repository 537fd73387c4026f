#!/usr/bin/env bash
# The waits for Orca's speech in session.sh against a slow listener, with no X server and no
# Orca: a fake Orca answers each key sent through a fake key sender in a debug log of the same
# form as Orca's. It echoes the key at once ("'tab ' {…}", as Orca does) and records and names
# the control that took the focus only 8 s later. Each case runs beside the others in a
# folder of its own:
#   - tab_to reaches the third control, and no key goes out before the answer to the one before;
#   - a value read 8 s after the control's name is heard with the focus;
#   - a Tab whose answer begins with a focus on a part without a name and the notification of the
#     key before: tab_to waits for the control itself;
#   - a fake that only echoes the keys: tab_to fails, naming the control it waited for;
#   - a fake that ends after its first answer: tab_to and heard fail saying "Orca ended".
#
#   session_waits.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

late=8
root=$(new_scratch kirevo-session-waits)
trap 'rm -rf "$root"' EXIT

# The fake key sender: each key, one a line, into the fake Orca's in-box.
key() { echo "$*" >>"$work/keys"; }
# The fake Orca, in the background until it is ended: for each key sent, its echo at once and,
# $1 seconds later, the next of the answers $3… (one a key, in turn). An answer's lines are
# parted by ";", each said $1 seconds after the one before: "ROLE:NAME" is a control that took
# the focus (logged as Orca logs it, and said as its name and role, or its name alone for a
# filler; with no name, nothing is said), "-" says nothing, and any other line is said as it
# stands. Mode $2 is "answer", "echo"
# (the echo alone) or "end" (ends after its first answer). A key that arrives before the answer
# to the one before is written down in "$work/early".
fake_orca() {
  local delay=$1 mode=$2 answered=0 line role name
  shift 2
  local answers=("$@") lines
  while :; do
    if [ "$(wc -l <"$work/keys")" -gt "$answered" ]; then
      answered=$((answered + 1))
      echo "12:00:00.000000 - SPEECH OUTPUT: 'tab ' {'established': False}" >>"$speech"
      [ "$mode" = echo ] && continue
      IFS=';' read -ra lines <<<"${answers[$(((answered - 1) % ${#answers[@]}))]}"
      for line in "${lines[@]}"; do
        sleep "$delay"
        [ "$(wc -l <"$work/keys")" -eq "$answered" ] ||
          echo "key $((answered + 1)) was sent before the answer to key $answered" >>"$work/early"
        [ "$line" = - ] && continue
        if [[ "$line" = *:* ]]; then
          role=${line%%:*} name=${line#*:}
          echo "12:00:08.000000 - ORCA: Changing locusOfFocus from [] to [$role | $name]. Notify: True" >>"$speech"
          [ -n "$name" ] || continue
          line="$name $role."
          [ "$role" != filler ] || line=$name
        fi
        echo "12:00:08.000000 - SPEECH OUTPUT: '$line'{'established': False}" >>"$speech"
      done
      [ "$mode" = end ] && exit 0
    fi
    sleep 0.1
  done
}
# Sets up a case's folder, the log and the fake Orca (its arguments are fake_orca's).
begin_case() {
  work="$root/$1"
  shift
  mkdir -p "$work"
  speech="$work/orca-debug.log"
  heard_log="$work/heard.txt"
  # shellcheck disable=SC2034 # the waits of session.sh read it
  mark=1
  : >"$speech"
  : >"$heard_log"
  : >"$work/keys"
  fake_orca "$@" &
  orca_pid=$!
}
end_case() { kill "$orca_pid" 2>/dev/null || true; }

controls=("push button:新規作成(何か作ろう)" "filler:カスタムカラー(C)" "image:形を描くキャンバス")
case_late_answers() {
  begin_case late_answers "$late" answer "${controls[@]}"
  tab_to "形を描くキャンバス"
  end_case
  [ ! -s "$work/early" ] || fail "$(cat "$work/early")"
  [ "$(wc -l <"$work/keys")" = 3 ] || fail "tab_to sent $(wc -l <"$work/keys") keys for the third control"
}
case_late_value() {
  begin_case late_value "$late" answer "text:大きさ（数字を入れて Enter）; 150"
  key Tab
  heard "大きさ（数字を入れて Enter） text"
  heard_with_focus " 150"
  end_case
}
case_unnamed_part_first() {
  begin_case unnamed_part_first "$late" answer "text:;notification 恐竜.;push button:OK" \
    "combo box:ジャンル"
  tab_to "OK"
  end_case
  [ ! -s "$work/early" ] || fail "$(cat "$work/early")"
  [ "$(wc -l <"$work/keys")" = 1 ] || fail "tab_to sent $(wc -l <"$work/keys") keys for the first control"
}
case_echo_only() {
  begin_case echo_only "$late" echo
  wait_s=3 tab_to "形を描くキャンバス"
}
case_orca_ends() {
  begin_case orca_ends "$late" end "${controls[@]}"
  tab_to "形を描くキャンバス"
}
case_orca_ends_heard() {
  begin_case orca_ends_heard "$late" end "push button:新規作成(何か作ろう)"
  key space
  heard "面を作れます。"
}

# Each case: the function, then "pass" or the text its failure must say.
cases=(
  case_late_answers "pass"
  case_late_value "pass"
  case_unnamed_part_first "pass"
  case_echo_only 'Orca named no control that took the focus within 3 s of Tab 1 on the way to "形を描くキャンバス"'
  case_orca_ends "Orca ended"
  case_orca_ends_heard "Orca ended"
)
# shellcheck disable=SC2034 # the waits of session.sh read it
wait_s=120
case_pids=()
for ((c = 0; c < ${#cases[@]}; c += 2)); do
  ("${cases[$c]}") >"$root/${cases[$c]}.out" 2>&1 &
  case_pids+=($!)
done
status=0
for ((c = 0; c < ${#cases[@]}; c += 2)); do
  name=${cases[$c]} want=${cases[$((c + 1))]} result=0
  wait "${case_pids[$((c / 2))]}" || result=$?
  if [ "$want" = pass ]; then
    [ "$result" = 0 ] && continue
  elif [ "$result" != 0 ] && grep -qF -- "FAIL: $want" "$root/$name.out"; then
    continue
  fi
  echo "${name#case_}: wanted ${want}, got status $result:" >&2
  sed 's/^/  /' "$root/$name.out" >&2
  status=1
done
[ "$status" = 0 ] && echo "passed"
exit "$status"
