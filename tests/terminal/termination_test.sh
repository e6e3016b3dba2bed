#!/usr/bin/env bash
# Ending mv2 from outside (tmux, 80 x 25): SIGTERM and SIGHUP leave the terminal in its normal modes on
# the shell's screen and still write the hand-off file for the last directory; a crash (SIGSEGV) leaves
# the terminal in its normal modes too.
set -euo pipefail
mv2="$1"
session=term
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/UTIL" "$work/cfg"

start_shell
for signal in TERM HUP SEGV; do
  rm -f "$work/cfg/__mvcd.cmd" "$work/pid"
  tmux_ send-keys -t "$session" "clear; cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg'; sh -c 'echo \$\$ > \"\$1\"; exec \"\$2\"' - '$work/pid' '$mv2'; echo ended-$signal" Enter
  wait_for 'TOTAL :'
  tmux_ send-keys -t "$session" Enter  # into UTIL
  wait_for 'C:\UTIL'
  kill "-$signal" "$(cat "$work/pid")"
  wait_for "ended-$signal"
  if [ "$signal" != SEGV ]; then  # a crash only restores the terminal
    grep -qx '@cd \\UTIL' "$work/cfg/__mvcd.cmd" || { echo "no hand-off file after SIG$signal" >&2; exit 1; }
  fi
  tmux_ send-keys -t "$session" "clear; stty -a | tr ' ' '\\n' | grep -xE -- '-?(isig|icanon|echo)' | tr '\\n' ' '; echo modes-$signal" Enter
  wait_for "modes-$signal"
  screen_text | grep -qF "isig icanon echo modes-$signal" || { echo "terminal not restored after SIG$signal" >&2; screen_text >&2; exit 1; }
done
echo "termination: ok"
