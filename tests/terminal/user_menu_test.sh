#!/usr/bin/env bash
# The user pulldown menu in a real terminal (tmux, 80 x 25): Alt-F7 opens the menu of mv2.DAT, an entry
# runs a real command with redirection, a PARAMETER entry asks first and shows its output in its own
# window until a key, and a SWAP entry runs on the whole terminal and gives the screen back.
set -euo pipefail
mv2="$1"
session=usermenu
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c" "$work/cfg"
echo data > "$work/c/alpha.txt"
cat > "$work/cfg/mv2.DAT" <<'DAT'
P> Tools
D> XPOS=10
D> YPOS=3
E> ^List
ls -1 > listing.txt 2>&1
E> ^Count
D> PARAMETER=1
D> WINDOW=1
D> WINXPOS=5
D> WINYPOS=6
D> WINXWIDTH=60
D> WINYWIDTH=8
D> WAIT=1
wc -c < %
E> ^Whole terminal
D> SWAP=1
D> WAIT=1
echo on-the-whole-terminal
DAT

start_shell
tmux_ send-keys -t "$session" "clear; cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg'; '$mv2'; echo after-mv2" Enter
wait_for 'TOTAL :'
tmux_ send-keys -t "$session" M-F7
wait_for 'Tools──────┐'
tmux_ send-keys -t "$session" l
for _ in $(seq 100); do [ -s "$work/c/listing.txt" ] && break; sleep 0.1; done
grep -qx 'alpha.txt' "$work/c/listing.txt" || { echo "the List entry did not run" >&2; exit 1; }
expect_screen '│Whole terminal │'
tmux_ send-keys -t "$session" c
wait_for 'Enter parameter  :'
tmux_ send-keys -t "$session" alpha.txt Enter
wait_for 'Press any key !'
screen_text | sed -n 7,12p | grep -qE '│5 +│' || { echo "no output in the entry's window" >&2; screen_text >&2; exit 1; }
tmux_ send-keys -t "$session" Enter
wait_gone 'Press any key !'
tmux_ send-keys -t "$session" w
wait_for 'on-the-whole-terminal'
wait_for 'Press any key !'
tmux_ send-keys -t "$session" Enter
wait_for '│Whole terminal │'
expect_screen 'MORVANE  File Manager'
tmux_ send-keys -t "$session" Escape
wait_gone '│Whole terminal │'
tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2'
echo "user menu: ok"
