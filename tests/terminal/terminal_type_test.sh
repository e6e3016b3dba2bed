#!/usr/bin/env bash
# A terminal type that cannot place the cursor (dumb) or that terminfo does not know: a clear message,
# exit code 1, and the terminal left in its normal modes.
set -euo pipefail
mv2="$1"
session=ttype
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c" "$work/cfg"

start_shell
for term in dumb no-such-terminal; do
  tmux_ send-keys -t "$session" "clear; TERM=$term MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg' '$mv2'; echo \"rc=\$? $term\"" Enter
  wait_for "rc=1 $term"
  expect_screen "the terminal type '$term' is unknown or cannot place the cursor"
  tmux_ send-keys -t "$session" "clear; stty -a | tr ' ' '\\n' | grep -xE -- '-?(isig|icanon|echo)' | tr '\\n' ' '; echo modes-$term" Enter
  wait_for "isig icanon echo modes-$term"  # the typed command names modes-$term too
done
echo "terminal type: ok"
