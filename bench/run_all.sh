#!/usr/bin/env bash
# Builds and runs every benchmark; each one measures its peer tools (ls and the like) in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
for bench in build/bench/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
