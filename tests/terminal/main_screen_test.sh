#!/usr/bin/env bash
# The main screen in a real terminal (tmux, 80 x 25): both lists, the menu bar and the status row appear,
# the cursor moves, Tab changes lists, Shift-F3 goes through the display modes, Alt-F opens the File
# pulldown and Esc closes it, Esc and Y quit, the terminal is restored, and the hand-off file names the
# last directory.
set -euo pipefail
mv2="$1"
session=main
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/UTIL" "$work/d" "$work/cfg"
for name in alpha.txt beta.txt prog.exe; do echo data > "$work/c/$name"; done

start_shell
tmux_ send-keys -t main "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;D=$work/d;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
wait_for 'MORVANE  File Manager'
for _ in $(seq 50); do
  screen_text | head -1 | grep -qE '[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$' && break
  sleep 0.1
done
screen_text | head -1 | grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2}$' || { echo "no status row" >&2; screen_text >&2; exit 1; }
[ "$(screen_text | grep -c 'TOTAL :         4')" -ge 1 ] || { echo "lists not shown" >&2; screen_text >&2; exit 1; }

tmux_ send-keys -t main Enter          # into UTIL
wait_for 'C:\UTIL\*.*'
tmux_ send-keys -t main Tab            # the second list still shows C:\
wait_for '┌───────────────C:\UTIL'
tmux_ send-keys -t main S-F3           # single list with the figures panel
wait_for 'TOTAL  FILES'
tmux_ send-keys -t main S-F3           # list beside the tree
wait_for ' FILES   :'
tmux_ send-keys -t main S-F3           # two lists again
wait_for 'TOTAL :'
screen_text | head -1 | grep -qF '  File  Directory  Special   Setup' || { echo "no menu bar" >&2; screen_text >&2; exit 1; }
tmux_ send-keys -t main M-f            # the File pulldown under its title
wait_for '│ Quit Program      │'
for entry in 'Attribute' 'Copy with Subdir.' 'Text Search' 'File Mask' 'About MORVANE'; do
  screen_text | grep -qF "│ $entry" || { echo "File pulldown lacks $entry" >&2; screen_text >&2; exit 1; }
done
tmux_ send-keys -t main Escape         # closes the pulldown; the bar keeps the keyboard
wait_gone 'Quit Program'
tmux_ send-keys -t main Escape         # leaves the bar
sleep 0.3
tmux_ send-keys -t main Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t main y
wait_for 'after-mv2 rc=0'
grep -qx '@C:' "$work/cfg/__mvcd.cmd"
grep -qE '^@cd \\' "$work/cfg/__mvcd.cmd"
tmux_ send-keys -t main "stty -a | tr ' ' '\\n' | grep -xE -- '-?(isig|icanon|echo)' | tr '\\n' ' '; echo modes-listed" Enter
wait_for 'isig icanon echo modes-listed'  # the typed command names modes-listed too
echo "main screen: ok"
