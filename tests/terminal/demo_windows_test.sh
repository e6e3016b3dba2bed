#!/usr/bin/env bash
# The window demo in a real terminal (tmux, 80 x 25): framed, titled windows with box-drawing characters
# appear on the alternate screen, and after the demo ends the shell's screen and terminal modes are back.
set -euo pipefail
mv2="$1"
session=demo
. "$(dirname "$0")/lib.sh"

start_shell
tmux_ send-keys -t demo "clear; echo before-demo; '$mv2' --demo; echo after-demo rc=\$?" Enter
wait_for 'Esc Esc or F10 quits'
expect_screen '█┌─────────────────────────────── Window demo ───'
expect_screen '╔═══════════ Double frame ═════════════╗'
expect_screen '╠══════════════════════════════════════╣'
expect_screen '└─────────────────'
if screen_text | grep -qF before-demo; then
  echo "the demo did not take the alternate screen" >&2
  exit 1
fi

tmux_ send-keys -t demo F10
wait_for 'after-demo rc=0'
expect_screen 'before-demo'
if screen_text | grep -qF 'Window demo'; then
  echo "the demo's windows stayed on the shell's screen" >&2
  exit 1
fi
tmux_ send-keys -t demo "stty -a | tr ' ' '\\n' | grep -xE -- '-?(isig|icanon|echo|ixon)' | tr '\\n' ' '; echo modes-listed" Enter
wait_for 'ixon isig icanon echo modes-listed'  # the typed command names modes-listed too
tmux_ send-keys -t demo "stty -a | grep -o 'intr = [^;]*'" Enter
wait_for 'intr = ^C'
echo "demo windows: ok"
