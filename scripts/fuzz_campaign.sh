#!/usr/bin/env bash
# A fuzzing campaign: builds the fuzz targets with clang (fuzz/build.sh), runs every target for SECONDS
# (default 600) in parallel at the lowest priority, each starting from its corpus in fuzz/corpus/<target>/,
# then merges the new inputs that reach new code into that corpus (only inputs of at most MAX_LEN
# bytes, default 512, so the corpus stays small). A fault stops its target; the input is kept in
# fuzz-build/campaign/<target>/ (crash-*, timeout-*, leak-*) and the campaign ends with status 1.
# Prints the runs of each target.
#   scripts/fuzz_campaign.sh [SECONDS]        MV2_FUZZ_TARGETS="a_fuzz b_fuzz" limits the targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
max_len=${MAX_LEN:-512}
fuzz/build.sh >/dev/null
targets=()
for target in fuzz-build/fuzz/*_fuzz; do
  name=$(basename "$target")
  if [[ -z "${MV2_FUZZ_TARGETS:-}" || " $MV2_FUZZ_TARGETS " == *" $name "* ]]; then
    targets+=("$name")
  fi
done
declare -A pids
for name in "${targets[@]}"; do
  work=fuzz-build/campaign/$name
  rm -rf "$work"
  mkdir -p "$work/new" "fuzz/corpus/$name"
  # New inputs go to the first folder; the repository's corpus is read as seeds.
  nice -n 19 "fuzz-build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "fuzz/corpus/$name" \
    >"$work/log" 2>&1 &
  pids[$name]=$!
done
status=0
for name in "${targets[@]}"; do
  if ! wait "${pids[$name]}"; then
    echo "$name: stopped on a fault, see fuzz-build/campaign/$name/log and its crash-* input" >&2
    status=1
  fi
done
for name in "${targets[@]}"; do
  work=fuzz-build/campaign/$name
  before=$(find "fuzz/corpus/$name" -type f | wc -l)
  nice -n 19 "fuzz-build/fuzz/$name" -merge=1 -max_len="$max_len" -timeout=60 "fuzz/corpus/$name" "$work/new" \
    >"$work/merge.log" 2>&1 || echo "$name: the merge failed, see $work/merge.log" >&2
  after=$(find "fuzz/corpus/$name" -type f | wc -l)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  printf '%-28s %12s runs  corpus %d -> %d\n' "$name" "${runs:-?}" "$before" "$after"
done
exit $status
