#!/usr/bin/env bash
# The drive table at start: an entry that cannot be read is named on standard error and mv2 ends with
# status 2 before it touches the terminal; a drive whose folder is missing is listed as not ready,
# says so when chosen, and becomes usable once its folder is there.
set -euo pipefail
mv2="$1"
session=drives
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c" "$work/cfg"
touch "$work/c/IN_C"

start_shell
tmux_ send-keys -t "$session" "clear; stty -g > '$work/before'; echo BEFORE-MV2; MORVANE='$work/cfg' MORVANE_DRIVES='garbage;C=$work/c;7=/x;C=/y;D=' '$mv2'; echo \"rc=\$?\"; stty -g > '$work/after'" Enter
wait_for "rc="
expect_screen 'mv2: MORVANE_DRIVES entry "garbage": no "=" after the drive letter'
expect_screen 'mv2: MORVANE_DRIVES entry "7=/x": the drive must be one letter A to Z'
expect_screen 'mv2: MORVANE_DRIVES entry "C=/y": drive C: is given twice'
expect_screen 'mv2: MORVANE_DRIVES entry "D=": no folder after "="'
expect_screen 'rc=2'
cmp -s "$work/before" "$work/after" || { echo "the terminal modes changed" >&2; exit 1; }
# Nothing was drawn: the line printed before is still on the screen's first row, the messages below it.
screen_text | head -1 | grep -qxF "BEFORE-MV2" || { echo "the screen was redrawn" >&2; screen_text >&2; exit 1; }
[[ ! -e "$work/cfg/mv2.SET" ]] || { echo "the program started" >&2; exit 1; }

drives="C=$work/c;E=$work/absent=USB"
table="$(MORVANE_DRIVES="$drives" "$mv2" --drives)"
grep -qE "^C: +$work/c +c +ready\$" <<<"$table" || { echo "C: is not listed as ready: $table" >&2; exit 1; }
grep -qE "^E: +$work/absent +USB +not ready\$" <<<"$table" || { echo "E: is not listed as not ready: $table" >&2; exit 1; }

tmux_ send-keys -t "$session" "clear; cd '$work/c'; MORVANE='$work/cfg' MORVANE_DRIVES='$drives' '$mv2'; echo \"rc=\$?\"" Enter
wait_for "IN_C"
tmux_ send-keys -t "$session" C-e
wait_for "Drive not ready"
tmux_ send-keys -t "$session" Enter
wait_gone "Drive not ready"
expect_screen 'C:\*.*'
mkdir "$work/absent"
touch "$work/absent/ON_E"
tmux_ send-keys -t "$session" C-e
wait_for "ON_E"
expect_screen 'E:\*.*'
tmux_ send-keys -t "$session" Escape
wait_for "Exit MORVANE"
tmux_ send-keys -t "$session" y
wait_for "rc=0"
echo "drive table: ok"
