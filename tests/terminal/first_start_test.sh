#!/usr/bin/env bash
# A first start in a real terminal (tmux, 80 x 25) with MORVANE unset and HOME in a temporary folder:
# no message, the main screen at once, and ~/.config/mv2/mv2.SET written; a second start with
# XDG_CONFIG_HOME set uses that folder; with NO_COLOR set the screen shows no colour, only bold and
# reverse.
set -euo pipefail
mv2="$1"
session=first
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/home/docs" "$work/xdg"
echo data > "$work/home/docs/note.txt"

start_shell
tmux_ send-keys -t "$session" "clear; cd '$work/home/docs'; unset MORVANE MORVANE_DRIVES XDG_CONFIG_HOME; HOME='$work/home' '$mv2'; echo after-mv2" Enter
wait_for 'C:\docs\*.*'
wait_for 'note     txt'
if screen_text | grep -qF 'MORVANE to the path'; then
  echo "a message at the first start" >&2
  screen_text >&2
  exit 1
fi
setup="$work/home/.config/mv2/mv2.SET"
[ "$(stat -c %s "$setup")" = 1158 ] || { echo "no setup file in ~/.config/mv2" >&2; ls -la "$work/home/.config/mv2" >&2; exit 1; }
tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2'
grep -qx '@cd \\docs' "$work/home/.config/mv2/__mvcd.cmd" || { echo "no hand-off file beside it" >&2; exit 1; }

tmux_ send-keys -t "$session" "clear; XDG_CONFIG_HOME='$work/xdg' HOME='$work/home' '$mv2'; echo after-xdg" Enter
wait_for 'C:\docs\*.*'
[ "$(stat -c %s "$work/xdg/mv2/mv2.SET")" = 1158 ] || { echo "XDG_CONFIG_HOME not used" >&2; exit 1; }
tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-xdg'
tmux_ send-keys -t "$session" "clear; NO_COLOR=1 HOME='$work/home' '$mv2'; echo after-no-colour" Enter
wait_for 'C:\docs\*.*'
if tmux_ capture-pane -p -e -t "$session" | grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9;]*)?m'; then
  echo "colours shown with NO_COLOR set" >&2
  tmux_ capture-pane -p -e -t "$session" | cat -v >&2
  exit 1
fi
tmux_ capture-pane -p -e -t "$session" | grep -qE $'\e\\[([0-9;]*;)?7m' || { echo "no reverse video" >&2; exit 1; }
tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-no-colour'
echo "first start: ok"
