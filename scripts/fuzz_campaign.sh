#!/usr/bin/env bash
# A fuzzing campaign: builds the fuzz targets with clang (fuzz/build.sh), runs every target for SECONDS
# (default 600) in parallel at the lowest priority, each starting from its corpus in fuzz/corpus/<target>/,
# then minimises that corpus: the seeds written by hand (every input that ever found a fault is one)
# stay, and of the generated inputs (named by their SHA-1), old and new, only as many as reach every
# edge of the code the seeds do not (inputs of at most MAX_LEN bytes, default 512). A fault stops its
# target; the input is kept in fuzz-build/campaign/<target>/ (crash-*, timeout-*, leak-*) and the
# campaign ends with status 1. Prints the runs of each target.
#   scripts/fuzz_campaign.sh [SECONDS]   0 only minimises; MV2_FUZZ_TARGETS="a_fuzz b_fuzz" limits the targets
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
  if [ "$seconds" -eq 0 ]; then
    continue
  fi
  # New inputs go to the first folder; the repository's corpus is read as seeds.
  nice -n 19 "fuzz-build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "fuzz/corpus/$name" \
    >"$work/log" 2>&1 &
  pids[$name]=$!
done
status=0
for name in "${!pids[@]}"; do
  if ! wait "${pids[$name]}"; then
    echo "$name: stopped on a fault, see fuzz-build/campaign/$name/log and its crash-* input" >&2
    status=1
  fi
done
generated='.*/[0-9a-f]\{40\}'
for name in "${targets[@]}"; do
  work=fuzz-build/campaign/$name
  corpus=fuzz/corpus/$name
  before=$(find "$corpus" -type f | wc -l)
  rm -rf "$work/merged" "$work/old"
  mkdir -p "$work/merged" "$work/old"
  find "$corpus" -maxdepth 1 -type f -regextype posix-basic ! -regex "$generated" -exec cp {} "$work/merged/" \;
  find "$corpus" -maxdepth 1 -type f -regextype posix-basic -regex "$generated" -exec cp {} "$work/old/" \;
  if nice -n 19 "fuzz-build/fuzz/$name" -merge=1 -use_counters=0 -max_len="$max_len" -timeout=60 \
    "$work/merged" "$work/old" "$work/new" >"$work/merge.log" 2>&1; then
    find "$corpus" -maxdepth 1 -type f -regextype posix-basic -regex "$generated" -delete
    cp "$work/merged/"* "$corpus/"
  else
    echo "$name: the merge failed, see $work/merge.log; the corpus is unchanged" >&2
  fi
  after=$(find "$corpus" -type f | wc -l)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" 2>/dev/null | tail -1 || true)
  printf '%-28s %12s runs  corpus %d -> %d\n' "$name" "${runs:-?}" "$before" "$after"
done
exit $status
