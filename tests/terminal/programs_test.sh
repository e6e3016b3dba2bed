#!/usr/bin/env bash
# Running programs from mv2 in a real terminal (tmux, 80 x 25): the editor of a first start comes from
# EDITOR and gets the file's name as one argument; O shows a command's output in the list window and
# o on the whole terminal; Shell and exit come back to a repainted screen; a child that prints 10 MB,
# one that reads the terminal, one killed by a signal and one stopped with Ctrl-C all leave mv2 working
# in its own terminal modes; SIGTERM while a child runs restores the terminal and writes the hand-off
# file.
set -euo pipefail
mv2="$1"
session=progs
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
mkdir -p "$work/c/D" "$work/cfg"
printf 'hello\n' > "$work/c/D/\$(touch marker).txt"
cat > "$work/rec" <<'EOF'
#!/bin/sh
for a in "$@"; do printf '[%s]\n' "$a"; done >> "$REC_OUT"
EOF
chmod +x "$work/rec"

fail() { echo "$1" >&2; screen_text >&2; exit 1; }

# The terminal's modes as mv2 left them: raw while mv2 reads keys.
pane_modes() { stty -a -F "$(tmux_ display -p -t "$session" '#{pane_tty}')" | tr ' ' '\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' '; }
expect_raw() {
  for _ in $(seq 50); do
    [ "$(pane_modes)" = "-icanon -echo " ] && return 0
    sleep 0.1
  done
  fail "mv2 did not take its terminal modes back ($(pane_modes))"
}
# Clears the command line, types a command and runs it (a ";" would split it into two runs).
command_line() {
  tmux_ send-keys -t "$session" "$1"
  wait_for 'Command :'
  tmux_ send-keys -t "$session" M-d
  tmux_ send-keys -t "$session" -l "$2"
  tmux_ send-keys -t "$session" Enter
}

start_shell
tmux_ send-keys -t "$session" "cd '$work/c/D'; export MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg' EDITOR='$work/rec' REC_OUT='$work/calls'; sh -c 'echo \$\$ > \"\$1\"; exec \"\$2\"' - '$work/pid' '$mv2'; echo mv2-ended" Enter
wait_for 'TOTAL :'
expect_raw

# E: the editor of a first start is $EDITOR; the name arrives as one argument and does not run.
tmux_ send-keys -t "$session" Down e
for _ in $(seq 50); do [ -s "$work/calls" ] && break; sleep 0.1; done
wait_for 'TOTAL :'
[ "$(cat "$work/calls")" = '[$(touch marker).txt]' ] || fail "editor got: $(cat "$work/calls")"
[ ! -e "$work/c/D/marker" ] || fail "a name ran as a command"
expect_raw

# O: output in the list window, the screen back after a key.
command_line O 'ls -l / && echo listed-$((6*7))'
wait_for 'listed-42'
wait_for 'Press any key !'
screen_text | grep -qE '^║.*(bin|usr)' || fail "ls output not inside the list window"
tmux_ send-keys -t "$session" z
wait_gone 'listed-42'
wait_for 'TOTAL :'

# o: the whole terminal, "Press any key !" below the output, then mv2's screen again.
command_line o 'echo console-$((6*7))'
wait_for 'console-42'
wait_for 'Press any key !'
screen_text | grep -q 'TOTAL :' && fail "console run still shows mv2's screen"
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'
expect_raw

# Shell, a command, exit: back into a repainted mv2.
tmux_ send-keys -t "$session" M-f
wait_for 'Shell'
tmux_ send-keys -t "$session" s
sleep 0.5
tmux_ send-keys -t "$session" 'echo in-shell-$((6*7)); exit' Enter
wait_for 'in-shell-42'
wait_for 'Press any key !'
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'
wait_for 'MORVANE  File Manager'
expect_raw

# A child that prints 10 MB: the window shows its end and mv2 answers afterwards.
command_line O 'seq 1 800000 | sed s/^/line-/ && echo printed-all'
wait_for 'printed-all'
wait_for 'Press any key !'
screen_text | grep -q 'line-800000' || fail "the last lines of a long output are missing"
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'
expect_raw

# A child that reads the terminal: what the user types reaches it.
command_line O 'read x && echo got-$x'
sleep 0.5
tmux_ send-keys -t "$session" -l 'typed'
tmux_ send-keys -t "$session" Enter
wait_for 'got-typed'
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'
expect_raw

# A child killed by a signal.
command_line O 'echo dying && kill -KILL $$'
wait_for 'dying'
wait_for 'Press any key !'
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'

# A child that runs until Ctrl-C: the child ends, mv2 does not.
command_line O 'echo waiting && sleep 1006'
wait_for 'waiting'
sleep 0.3
tmux_ send-keys -t "$session" C-c
wait_for 'Press any key !'
tmux_ send-keys -t "$session" z
wait_for 'TOTAL :'
expect_raw
kill -0 "$(cat "$work/pid")" || fail "Ctrl-C ended mv2"

# SIGTERM while a child runs: the terminal comes back in its normal modes, the hand-off file is
# written and the child does not stay behind.
rm -f "$work/cfg/__mvcd.cmd"
command_line O 'echo running && sleep 1007'
wait_for 'running'
sleep 0.3
kill -TERM "$(cat "$work/pid")"
wait_for 'mv2-ended'
grep -qx '@cd \\D' "$work/cfg/__mvcd.cmd" || { echo "no hand-off file after SIGTERM" >&2; exit 1; }
tmux_ send-keys -t "$session" "clear; stty -a | tr ' ' '\\n' | grep -xE -- '-?(isig|icanon|echo)' | tr '\\n' ' '; echo modes-after" Enter
wait_for "isig icanon echo modes-after"  # the typed command names modes-after too
for _ in $(seq 50); do pgrep -f 'sleep 1007' >/dev/null || break; sleep 0.1; done
pgrep -f 'sleep 1007' >/dev/null && fail "the child outlived mv2"
echo "programs: ok"
