# Shared parts of the terminal tests: a private tmux server with one 80 x 25 session running a bare bash,
# and waits on what its screen shows. Source it after setting `session` (a short name).
export LC_ALL=C.UTF-8
socket="mv2-$session-$$"
extra_cleanup=":"  # a test may add its own clean-up command here

tmux_() { tmux -u -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; eval "$extra_cleanup"' EXIT

screen_text() { tmux_ capture-pane -p -t "$session"; }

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

# Waits up to 10 s for a text to leave the screen.
wait_gone() {
  for _ in $(seq 100); do
    if ! screen_text | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "still shown: $1" >&2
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

# Starts the session with a bash whose prompt is "READY$ " and waits for it.
start_shell() {
  tmux_ new-session -d -s "$session" -x 80 -y 25 "env PS1='READY\$ ' bash --norc --noprofile"
  wait_for 'READY$'
}
