#!/usr/bin/env bash
# The screen is the terminal's (tmux): mv2 starts in a 160 x 50 window and fills it; the window is resized
# to 100 x 30, 60 x 20 (too small: the size needed is shown) and 200 x 60, and after each size the frames
# of both lists meet in the middle, the path row sits above the key help, and the cursor and the
# selection stay where they were.
set -euo pipefail
mv2="$1"
session=size
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/UTIL" "$work/d" "$work/cfg"
for name in alpha.txt beta.txt gamma.txt; do echo data > "$work/c/$name"; done

# The character at 1-based column `2` of screen row `1`.
cell() {
  local line
  line="$(screen_text | sed -n "$1p")"
  printf '%s' "${line:$(($2 - 1)):1}"
}

# Waits until row `1` of the screen starts with `2`.
wait_row() {
  for _ in $(seq 100); do
    if screen_text | sed -n "$1p" | grep -qF -- "$2"; then
      return 0
    fi
    sleep 0.1
  done
  echo "row $1 never showed: $2" >&2
  screen_text >&2
  exit 1
}

# The two lists of a screen of `1` x `2`: corners, figures, path row, key help, cursor and selection.
check_screen() {
  local cols=$1 rows=$2 left=$((($1 + 1) / 2))
  wait_row $((rows - 2)) 'C:\*.*'
  local corners
  corners="$(cell 3 1)$(cell 3 "$left")$(cell 3 $((left + 1)))$(cell 3 "$cols")"
  corners+="$(cell $((rows - 3)) 1)$(cell $((rows - 3)) "$cols")"
  [ "$corners" = "╔╗┌┐╚┘" ] || { echo "frames at $cols x $rows: $corners" >&2; screen_text >&2; exit 1; }
  screen_text | sed -n "$((rows - 1))p" | grep -qF ' F1=HELP ESC=Quit' || { echo "key help" >&2; exit 1; }
  screen_text | grep -qF 'beta     txt      ◄' || { echo "cursor lost at $cols x $rows" >&2; screen_text >&2; exit 1; }
  screen_text | sed -n "$((rows - 5))p" | grep -qF 'SELECT:         1' ||
    { echo "selection lost at $cols x $rows" >&2; screen_text >&2; exit 1; }
  for _ in $(seq 100); do  # the status thread's figures end at the top row's right edge
    [ "$(screen_text | head -1 | wc -L)" -eq "$cols" ] && return 0
    sleep 0.1
  done
  echo "status row not at the right edge of $cols columns" >&2
  screen_text | head -1 >&2
  exit 1
}

start_shell
tmux_ resize-window -t "$session" -x 160 -y 50
tmux_ send-keys -t "$session" "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;D=$work/d;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
tmux_ send-keys -t "$session" Down Enter  # alpha is selected, the cursor moves on to beta
wait_for 'SELECT:         1'
check_screen 160 50

tmux_ resize-window -t "$session" -x 100 -y 30
check_screen 100 30

tmux_ resize-window -t "$session" -x 60 -y 20
wait_for 'mv2 needs a terminal of at least 80 x 25'

tmux_ resize-window -t "$session" -x 200 -y 60
check_screen 200 60

tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2 rc=0'
echo "screen size: ok"
