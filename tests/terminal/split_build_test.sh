#!/usr/bin/env bash
# Split and build over a diskette drive in a real terminal: A: is a small tmpfs; the split asks for a
# disk before every part and the test takes each written part out of the drive, as a user changes
# diskettes; the build asks for every missing part and the test puts it in; the rebuilt file has the
# original bytes and the parts are gone from the drive.
set -euo pipefail
mv2="$1"
session=split
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
mkdir -p "$work/c/OUT" "$work/a" "$work/cfg" "$work/disks"
if ! mount -t tmpfs -o size=600k tmpfs "$work/a" 2>/dev/null; then
  rm -rf "$work"
  echo "split and build: skipped (mounting a tmpfs needs the right to mount)"
  exit 0
fi
extra_cleanup='umount -l "$work/a"; rm -rf "$work"'
head -c 1000000 /dev/urandom > "$work/c/data.bin"

start_shell
tmux_ send-keys -t split "cd '$work/c'; export MORVANE='$work/cfg' MORVANE_DRIVES='A=$work/a;C=$work/c;E=$work/cfg'; clear; '$mv2'; echo after-mv2 rc=\$?" Enter
wait_for 'C:\*.*'
tmux_ send-keys -t split Down M-s    # OUT first, then data.bin; the Special pulldown
wait_for 'Split File'
tmux_ send-keys -t split s
wait_for 'Define File Split'
tmux_ send-keys -t split Tab C-y 'A:\' Enter
# Waits up to 10 s for a file to exist.
wait_file() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  echo "no file $1" >&2
  screen_text >&2
  exit 1
}
for part in 0 1 2; do
  wait_for 'Enter disk in drive A !'
  if [ "$part" -gt 0 ]; then          # a new diskette: the last part leaves the drive
    mv "$work/a/data.00$((part - 1))" "$work/disks/"
  fi
  tmux_ send-keys -t split Enter
  wait_file "$work/a/data.00$part"
done
wait_gone 'Enter disk in drive A !'
[ "$(stat -c %s "$work/disks/data.000")" = 360000 ] || { echo "part 000 has the wrong size" >&2; exit 1; }
[ "$(stat -c %s "$work/disks/data.001")" = 360000 ] || { echo "part 001 has the wrong size" >&2; exit 1; }
[ "$(stat -c %s "$work/a/data.002")" = 280291 ] || { echo "part 002 has the wrong size" >&2; exit 1; }

# Build from the first diskette; the others go in when asked for.
mv "$work/a/data.002" "$work/disks/"
mv "$work/disks/data.000" "$work/a/"
tmux_ send-keys -t split g
wait_for 'Goto :'
tmux_ send-keys -t split C-y 'A:\' Enter
wait_for 'A:\*.*'
tmux_ send-keys -t split M-s
wait_for 'Build File'
tmux_ send-keys -t split b
wait_for 'BUILD'
tmux_ send-keys -t split 'C:\OUT' Enter
for part in 1 2; do
  wait_for "Enter disk with file 'data.00$part' in drive 'A'"
  mv "$work/a/"data.00* "$work/disks/"
  mv "$work/disks/data.00$part" "$work/a/"
  tmux_ send-keys -t split Enter
  wait_gone "Enter disk with file 'data.00$part'"
done
wait_for 'A:\*.*'
cmp "$work/c/data.bin" "$work/c/OUT/data.bin" || { echo "rebuilt file differs" >&2; exit 1; }
[ -z "$(ls "$work/a")" ] || { echo "parts left on the drive: $(ls "$work/a")" >&2; exit 1; }
tmux_ send-keys -t split Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t split y
wait_for 'after-mv2 rc=0'
echo "split and build: ok"
