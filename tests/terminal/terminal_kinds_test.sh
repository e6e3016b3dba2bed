#!/usr/bin/env bash
# The program under other terminal types: TERM=xterm and TERM=linux in tmux, and GNU screen inside
# tmux. In each: the frames and a CJK name in two cells per character with the frame after it in its
# column, colours on the screen, and keys (Down, Tab, Shift-F3, Alt-F, Esc) that do what they do everywhere.
set -euo pipefail
mv2="$1"
session=kinds
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c" "$work/cfg" "$work/screens"
chmod 700 "$work/screens"
touch "$work/c/中文名字.txt" "$work/c/plain.txt"

# The first list's row of a name: its frame, 12 cells of name, 26 blank cells, the frame again.
name_row="║中文名字 txt$(printf '%26s' '')║"

start_shell
tmux_ send-keys -t "$session" "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg' SCREENDIR='$work/screens'" Enter

run_kind() {
  local label="$1" command="$2" colour="$3"
  tmux_ send-keys -t "$session" "clear; $command; echo after-mv2-$label" Enter
  wait_for 'C:\*.*'
  wait_for "$name_row"
  expect_screen '╔═════════════════C:\══════════════════╗'
  if ! tmux_ capture-pane -e -p -t "$session" | grep -qF -- "$colour"; then
    echo "$label: no colour $colour on the screen" >&2
    exit 1
  fi
  tmux_ send-keys -t "$session" Down       # the cursor marker goes to the second name
  wait_for "║中文名字 txt      ◄"
  tmux_ send-keys -t "$session" Tab        # the second list gets the double frame
  wait_for '┌─────────────────C:\──────────────────┐╔═════════════════C:\══════════════════╗'
  tmux_ send-keys -t "$session" S-F3       # a function key with Shift: one list and its figures panel
  wait_for 'TOTAL  FILES'
  tmux_ send-keys -t "$session" S-F3       # the list beside the tree
  wait_for ' FILES   :'
  tmux_ send-keys -t "$session" S-F3       # two lists again
  wait_for '╔═════════════════C:\══════════════════╗┌─────────────────C:\──────────────────┐'
  tmux_ send-keys -t "$session" M-f        # the File pulldown
  wait_for '│ Quit Program      │'
  tmux_ send-keys -t "$session" Escape
  wait_gone 'Quit Program'
  tmux_ send-keys -t "$session" Escape
  sleep 0.3
  tmux_ send-keys -t "$session" Escape
  wait_for 'Exit MORVANE ?'
  tmux_ send-keys -t "$session" y
  wait_for "after-mv2-$label"
  echo "$label: ok"
}

# Blue list windows: tmux writes the colour back as SGR 44 whatever the program's terminal type was.
run_kind xterm "TERM=xterm '$mv2'" '[44m'
run_kind linux "TERM=linux '$mv2'" '[44m'
if command -v screen >/dev/null; then
  run_kind screen "screen -c /dev/null -U -T screen-256color '$mv2'" '[44m'
else
  echo "screen: not installed (scripts/deps.sh installs it), skipped"
fi
echo "terminal kinds: ok"
