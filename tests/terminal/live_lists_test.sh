#!/usr/bin/env bash
# Lists that follow the disk, and delete into the trash, in a real terminal (tmux, 80 x 25): files made,
# removed and renamed by the shell behind mv2's back appear and go on their own; the shown folder removed
# sends the list to its parent with a message; with Setup > Trash a file is deleted into the trash
# (trash-list sees it when trash-cli is there) and File > Trash gives it back.
set -euo pipefail
mv2="$1"
session=live
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/SHOWN/SUB" "$work/cfg" "$work/data"
echo alpha > "$work/c/SHOWN/alpha"
echo beta > "$work/c/SHOWN/beta"
fail() { echo "$1" >&2; screen_text >&2; exit 1; }

start_shell
tmux_ send-keys -t "$session" "cd '$work/c/SHOWN'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg' XDG_DATA_HOME='$work/data'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\SHOWN\*.*'
tmux_ send-keys -t "$session" S-F3  # one list with the figures panel
wait_for 'TOTAL  FILES'

# Another program works in the shown folder.
echo gamma > "$work/c/SHOWN/gamma"
wait_for 'gamma'
rm "$work/c/SHOWN/alpha"
wait_gone 'alpha'
mv "$work/c/SHOWN/beta" "$work/c/SHOWN/delta"
wait_for 'delta'
wait_gone 'beta'

# The shown folder goes away: the list moves up with a message.
tmux_ send-keys -t "$session" Home Down Enter  # into SUB (the entry after "..")
wait_for 'C:\SHOWN\SUB\*.*'
rm -r "$work/c/SHOWN/SUB"
wait_for 'no longer exists'
tmux_ send-keys -t "$session" Enter
wait_for 'C:\SHOWN\*.*'

# Delete into the trash.
tmux_ send-keys -t "$session" M-t t
wait_for 'Delete into Trash ?'
tmux_ send-keys -t "$session" y
wait_gone 'Delete into Trash ?'
tmux_ send-keys -t "$session" g 'delta' Enter
sleep 0.3
tmux_ send-keys -t "$session" DC
wait_for " Trash ' delta ' ?"
tmux_ send-keys -t "$session" y
for _ in $(seq 50); do [ -e "$work/data/Trash/files/delta" ] && break; sleep 0.1; done
[ -e "$work/data/Trash/files/delta" ] && [ ! -e "$work/c/SHOWN/delta" ] || fail "delta is not in the trash"
if command -v trash-list >/dev/null; then
  XDG_DATA_HOME="$work/data" trash-list | grep -qF "$work/c/SHOWN/delta" || fail "trash-list does not list delta"
fi
tmux_ send-keys -t "$session" M-f h  # File > Trash
wait_for "C:\\SHOWN\\delta"
tmux_ send-keys -t "$session" r
for _ in $(seq 50); do [ -e "$work/c/SHOWN/delta" ] && break; sleep 0.1; done
[ "$(cat "$work/c/SHOWN/delta")" = beta ] || fail "delta was not restored"
wait_for 'C:\SHOWN\*.*'

tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2 rc=0'
echo "live lists and trash: ok"
