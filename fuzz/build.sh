#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into fuzz-build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B fuzz-build -G Ninja -DMV2_FUZZ=ON -DMV2_TESTS=OFF -DMV2_BENCH=OFF >/dev/null
cmake --build fuzz-build
ls fuzz-build/fuzz/*_fuzz 2>/dev/null || true
