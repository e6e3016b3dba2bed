#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into fuzz-build/ (at the lowest priority, through ccache
# when it is there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B fuzz-build -G Ninja -DMV2_FUZZ=ON -DMV2_TESTS=OFF -DMV2_BENCH=OFF \
  "${launcher[@]}" >/dev/null
nice -n 19 cmake --build fuzz-build -j "${MV2_FUZZ_JOBS:-2}"
ls fuzz-build/fuzz/*_fuzz 2>/dev/null || true
