#!/usr/bin/env bash
# The built-in editor in a real terminal (tmux, 80 x 25): F opens a CRLF file with tabs and trailing
# blanks, a line is typed into, Enter splits a line in insert mode, F2 saves with a backup, F3 closes,
# and on disk only the lines edited differ: every other byte is as it was.
set -euo pipefail
mv2="$1"
session=editor
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c" "$work/cfg"
printf 'first line\r\n\tindented\tand tabbed   \r\nzero\0byte and \xff raw\r\nlast line without end' > "$work/c/note.txt"
cp "$work/c/note.txt" "$work/original"

start_shell
tmux_ send-keys -t editor "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
tmux_ send-keys -t editor F
wait_for 'Edit File :'
tmux_ send-keys -t editor Enter
wait_for 'TOP OF FILE'
wait_for 'first line'
expect_screen '        indented        and tabbed'
expect_screen 'Line 1     Row 1    REPLACE'

tmux_ send-keys -t editor X              # replaces the "f" of the first line
wait_for 'Xirst line'
tmux_ send-keys -t editor C-End          # the last line, column 0
wait_for 'Line 4     Row 1'
tmux_ send-keys -t editor IC Right Right Right Right Enter   # insert mode; split after "last"
wait_for 'Line 5     Row 1    INSERT'
expect_screen ' line without end'
tmux_ send-keys -t editor F2
wait_for ' Filename :'
tmux_ send-keys -t editor Enter
wait_gone ' Filename :'
tmux_ send-keys -t editor F3
wait_gone 'TOP OF FILE'
wait_for 'C:\*.*'

printf 'Xirst line\r\n\tindented\tand tabbed   \r\nzero\0byte and \xff raw\r\nlast\r\n line without end' > "$work/expected"
cmp "$work/c/note.txt" "$work/expected" || { echo "saved bytes differ" >&2; od -c "$work/c/note.txt" >&2; exit 1; }
cmp "$work/c/note.BAK" "$work/original" || { echo "backup differs" >&2; exit 1; }

tmux_ send-keys -t editor Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t editor y
wait_for 'after-mv2 rc=0'
echo "editor: ok"
