#!/usr/bin/env bash
# Keys in a real terminal (tmux, 80 x 25): the demo shows the code of each key it reads, including keys
# that only decode from the xterm modifier forms, and ends on Esc pressed twice.
set -euo pipefail
mv2="$1"
session=keys
. "$(dirname "$0")/lib.sh"

# Sends raw bytes (an escape sequence) as they are, then waits for the code they decode to.
expect_key() {
  local bytes="$1" code="$2"
  tmux_ send-keys -t keys -l "$(printf '%b' "$bytes")"
  wait_for "Key $code"
}

start_shell
tmux_ send-keys -t keys "clear; '$mv2' --demo; echo after-demo rc=\$?" Enter
wait_for 'Esc Esc or F10 quits'
screen_text | grep -qF '┌──' || { echo "no box-drawing frame on the screen" >&2; screen_text >&2; exit 1; }

expect_key 'x' '0x0078'
expect_key '\e[1;5D' '0x0173'  # Ctrl-Left in the xterm modifier form
expect_key '\e[1;5C' '0x0174'  # Ctrl-Right
expect_key '\eOQ' '0x013C'     # F2
expect_key '\e[15;2~' '0x0158' # Shift-F5
expect_key '\e[1;3P' '0x0168'  # Alt-F1
tmux_ send-keys -t keys M-a
wait_for 'Key 0x011E'
tmux_ send-keys -t keys C-a
wait_for 'Key 0x0401'
tmux_ send-keys -t keys Up
wait_for 'Key 0x0148'

# One Esc is a key of its own after the Esc timeout; a second one ends the demo.
tmux_ send-keys -t keys Escape
wait_for 'Key 0x001B'
sleep 0.2
tmux_ send-keys -t keys Escape
wait_for 'after-demo rc=0'
echo "key echo: ok"
