#!/usr/bin/env bash
# The window demo in a real terminal (tmux, 80 x 25): framed, titled windows with box-drawing characters
# appear on the alternate screen, and after the demo ends the shell's screen and terminal modes are back.
set -euo pipefail
mv2="$1"
export LC_ALL=C.UTF-8
socket="mv2-demo-$$"
tmux_() { tmux -u -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

screen_text() { tmux_ capture-pane -p -t demo; }

# Waits up to 10 s for a text to appear on the screen.
wait_for() {
  for _ in $(seq 100); do
    if screen_text | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen_text >&2
  exit 1
}

expect_screen() {
  if ! screen_text | grep -qF -- "$1"; then
    echo "missing on screen: $1" >&2
    screen_text >&2
    exit 1
  fi
}

tmux_ new-session -d -s demo -x 80 -y 25 "env PS1='READY\$ ' bash --norc --noprofile"
wait_for 'READY$'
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
wait_for 'modes-listed'
expect_screen 'ixon isig icanon echo modes-listed'
tmux_ send-keys -t demo "stty -a | grep -o 'intr = [^;]*'" Enter
wait_for 'intr = ^C'
echo "demo windows: ok"
