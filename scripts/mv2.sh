# mv2 shell function: source this file from ~/.bashrc (". /path/to/mv2/scripts/mv2.sh").
# It runs mv2 and then changes to the directory that was current when mv2 ended.
# MV2_BIN may name the binary; by default the one built beside this script is used.

mv2() {
  local bin="${MV2_BIN:-$(dirname "${BASH_SOURCE[0]:-$0}")/../build/mv2}"
  [ -x "$bin" ] || bin=$(command -v mv2-bin || command -v mv2 2>/dev/null || true)
  if [ -z "$MORVANE" ]; then
    export MORVANE="${XDG_CONFIG_HOME:-$HOME/.config}/mv2"
  fi
  mkdir -p "$MORVANE"
  command "$bin" "$@"
  local status=$?
  local handoff="$MORVANE/__mvcd.cmd"
  if [ -f "$handoff" ]; then
    # The file holds "@D:" and "@cd \PATH"; it is read as data, never evaluated.
    local drive dir line
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line%$'\r'}
      case "$line" in
        @cd\ *) dir=${line#@cd } ;;
        @?:) drive=${line#@} ;;
      esac
    done <"$handoff"
    if [ -n "$drive" ]; then
      local host
      host=$(command "$bin" --host-path "$drive$dir") && [ -d "$host" ] && cd -- "$host" || true
    fi
  fi
  return $status
}
