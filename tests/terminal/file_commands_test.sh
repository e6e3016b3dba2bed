#!/usr/bin/env bash
# The file commands in a real terminal (tmux, 80 x 25): a file is copied to the other list and moved
# back into a new folder, a tree is deleted after its questions, a path is made and an attribute
# changed; the files on disk are checked after each.
set -euo pipefail
mv2="$1"
session=files
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/TREE/sub" "$work/d" "$work/cfg"
echo alpha > "$work/c/alpha.txt"
echo beta > "$work/c/beta.txt"
echo deep > "$work/c/TREE/sub/x.txt"
fail() { echo "$1" >&2; screen_text >&2; exit 1; }

start_shell
tmux_ send-keys -t "$session" "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;D=$work/d;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
tmux_ send-keys -t "$session" Tab C-d
wait_for 'D:\*.*'
tmux_ send-keys -t "$session" Tab
sleep 0.3

# Copy alpha.txt to the other list (D:\).
tmux_ send-keys -t "$session" g 'alpha*' Enter
sleep 0.3
tmux_ send-keys -t "$session" c
wait_for 'Destination : D:\'
tmux_ send-keys -t "$session" Enter
wait_for 'New name : alpha.txt'
tmux_ send-keys -t "$session" Enter
wait_gone 'New name :'
for _ in $(seq 50); do [ -f "$work/d/alpha.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/d/alpha.txt")" = alpha ] || fail "copy missing on D:"

# Move it back into a new folder C:\BACK.
tmux_ send-keys -t "$session" Tab m
wait_for 'Destination : C:\'
tmux_ send-keys -t "$session" 'C:\BACK' Enter
wait_for "Create path 'C:\\BACK' ?"
tmux_ send-keys -t "$session" y
for _ in $(seq 50); do [ -f "$work/c/BACK/alpha.txt" ] && break; sleep 0.1; done
[ -f "$work/c/BACK/alpha.txt" ] && [ ! -e "$work/d/alpha.txt" ] || fail "move did not happen"

# Delete the tree TREE with its three questions.
tmux_ send-keys -t "$session" Tab F3
sleep 0.5
tmux_ send-keys -t "$session" g TREE Enter
sleep 0.3
tmux_ send-keys -t "$session" DC
wait_for " Delete ' TREE ' ?"
tmux_ send-keys -t "$session" y
wait_for " Delete all directories below 'TREE' ?"
tmux_ send-keys -t "$session" y
wait_for 'WILL BE DELETED !'
tmux_ send-keys -t "$session" y
wait_for '1 Files and 2 Directories deleted !'
tmux_ send-keys -t "$session" Enter
wait_gone 'Directories deleted'
[ ! -e "$work/c/TREE" ] || fail "tree still there"

# Make a path.
tmux_ send-keys -t "$session" S-F5
wait_for 'Create path :'
tmux_ send-keys -t "$session" 'C:\NEW\PATH' Enter
wait_for "Create path 'C:\\NEW\\PATH' ?"
tmux_ send-keys -t "$session" y
for _ in $(seq 50); do [ -d "$work/c/NEW/PATH" ] && break; sleep 0.1; done
[ -d "$work/c/NEW/PATH" ] || fail "path not made"

# Make beta.txt read-only in the attribute dialog.
tmux_ send-keys -t "$session" g 'beta*' Enter
sleep 0.3
tmux_ send-keys -t "$session" a
wait_for ' Attr : ...A'
tmux_ send-keys -t "$session" r
wait_for ' Attr : ..RA'
tmux_ send-keys -t "$session" Escape
wait_gone ' Attr :'
[ "$(stat -c %a "$work/c/beta.txt")" = 444 ] || fail "beta.txt is not read-only"

tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2 rc=0'
echo "file commands: ok"
