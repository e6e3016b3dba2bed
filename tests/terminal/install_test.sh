#!/usr/bin/env bash
# Installation into a temporary prefix: the installed manual page renders, the installed program answers
# --version and --help alike with the page's options, starts in tmux and shows its help on F1.
set -euo pipefail
mv2="$1"
session=inst
. "$(dirname "$0")/lib.sh"
work="$(mktemp -d)"
extra_cleanup='rm -rf "$work"'
build="$(dirname "$mv2")"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/mv2 share/man/man1/mv2.1 share/mv2/mv2.hlp share/mv2/mv2.sh; do
  [ -e "$work/prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

"$work/prefix/bin/mv2" --version | grep -qx 'mv2 [0-9.]*' || { echo "installed --version" >&2; exit 1; }
if command -v man >/dev/null; then
  page="$(MANWIDTH=80 man -l "$work/prefix/share/man/man1/mv2.1" 2>/dev/null | col -b)"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES EXAMPLES; do
    grep -qx "$section" <<<"$page" || { echo "manual page lacks $section" >&2; exit 1; }
  done
  # Every option that --help names is described in the page.
  for option in $("$work/prefix/bin/mv2" --help | grep -oE '^  (--[a-z-]+|/[A-Z]+)'); do
    grep -qF -- "$option" <<<"$page" || { echo "manual page lacks $option" >&2; exit 1; }
  done
else
  echo "man is missing: the page's rendering is not checked" >&2
fi

mkdir -p "$work/c" "$work/cfg"
start_shell
tmux_ send-keys -t "$session" "MORVANE='$work/cfg' MORVANE_DRIVES='C=$work/c;E=$work/cfg' '$work/prefix/bin/mv2'; echo after-mv2" Enter
wait_for 'TOTAL :'
tmux_ send-keys -t "$session" F1
wait_for 'HELP 0'
cmp -s "$work/cfg/mv2.hlp" "$work/prefix/share/mv2/mv2.hlp" || { echo "help file not taken from the installation" >&2; exit 1; }
# The program ends before the clean-up removes its setup folder (it writes the hand-off file there).
tmux_ send-keys -t "$session" Escape
wait_gone 'HELP 0'
tmux_ send-keys -t "$session" Escape
wait_for 'Exit MORVANE ?'
tmux_ send-keys -t "$session" y
wait_for 'after-mv2'
echo "install: ok"
