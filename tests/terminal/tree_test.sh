#!/usr/bin/env bash
# The directory tree in a real terminal (tmux, 80 x 25): Shift-F3 brings the list beside the tree, Tab
# gives the tree the keyboard, the list follows the cursor after a pause and at once on Enter, and file
# find lists every *.c of the drive, whose hit's folder F4 opens.
set -euo pipefail
mv2="$1"
session=tree
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/DOC/OLD" "$work/c/SRC/LIB" "$work/c/UTIL" "$work/cfg"
echo 'int main;' > "$work/c/SRC/main.c"
echo 'x' > "$work/c/SRC/LIB/util.c"
echo 'notes' > "$work/c/DOC/notes.txt"

start_shell
tmux_ send-keys -t tree "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
tmux_ send-keys -t tree S-F3           # single list
wait_for 'TOTAL  FILES'
tmux_ send-keys -t tree S-F3           # the list beside the tree, which is scanned and kept
wait_for '│  │ └─OLD'
wait_for '│  ├─SRC'
wait_for '│  │ └─LIB'
wait_for '│  └─UTIL'
[ -s "$work/cfg/MORVANE.TRE/MV_C.TRE" ] || { echo "no tree file" >&2; exit 1; }

tmux_ send-keys -t tree Tab            # the tree has the keyboard: its frame turns double
wait_for '╔════════'
tmux_ send-keys -t tree Down Down Down  # to SRC; after the pause the list shows it
wait_for 'C:\SRC\*.*'
screen_text | grep -qF 'main     c' || { echo "the list did not follow" >&2; screen_text >&2; exit 1; }
tmux_ send-keys -t tree u Enter        # incremental search to UTIL; Enter changes the list at once
wait_for 'C:\UTIL\*.*'
tmux_ send-keys -t tree Tab            # the keyboard back to the list
sleep 0.5

tmux_ send-keys -t tree M-f            # File pulldown, Filefind
wait_for '│ Filefind'
tmux_ send-keys -t tree f
wait_for 'Search :'
tmux_ send-keys -t tree '*.c' Enter
wait_for 'C:\SRC\main.c'               # the global list: the cursor entry's full path below
screen_text | grep -qF 'util     c' || { echo "no hits listed" >&2; screen_text >&2; exit 1; }
tmux_ send-keys -t tree Down
wait_for 'C:\SRC\LIB\util.c'
tmux_ send-keys -t tree F4             # a list of the cursor entry's folder
wait_for 'C:\SRC\LIB\*.*'
tmux_ send-keys -t tree Escape         # back to the hits
wait_for 'C:\SRC\LIB\util.c'
tmux_ send-keys -t tree Escape         # back to the list
wait_for 'C:\UTIL\*.*'
tmux_ send-keys -t tree Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t tree y
wait_for 'after-mv2 rc=0'
echo "tree: ok"
