#!/usr/bin/env bash
# Checks that every source folder includes only from itself and the layers below it, as the
# libraries link: app -> subsystems -> winlib -> platform (system under terminal, keys and files,
# programs, watch and trash above those). Prints each include that runs the wrong way and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
  [platform/system]=""
  [platform/terminal]="platform/system"
  [platform/keys]="platform/system"
  [platform/files]="platform/system"
  [platform/programs]="platform/system platform/terminal platform/files"
  [platform/watch]="platform/system platform/files"
  [platform/trash]="platform/system platform/files"
  [winlib]="platform/system platform/terminal platform/keys platform/files platform/programs"
  [setup]="winlib platform/system platform/terminal platform/keys platform/files platform/programs platform/watch platform/trash"
)
lower="${allowed[setup]} setup"
allowed[exec]="$lower"
allowed[util]="$lower"
allowed[filelist]="$lower"
allowed[tree]="$lower filelist"
allowed[editor]="$lower filelist exec"
allowed[fileops]="$lower filelist exec"

status=0
for folder in "${!allowed[@]}"; do
  ok=" $folder ${allowed[$folder]} "
  while IFS= read -r line; do
    file=${line%%:*}
    target=${line#*\"}
    target=${target%/*}
    if [[ "$ok" != *" $target "* ]]; then
      echo "layering: $file includes \"${line#*\"}" >&2
      status=1
    fi
  done < <(grep -H '^#include "' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
for folder in platform/*/ */; do
  folder=${folder%/}
  [[ "$folder" == platform ]] && continue
  if [[ -z "${allowed[$folder]+set}" && "$folder" != app ]]; then
    echo "layering: folder src/$folder has no place in the layers" >&2
    status=1
  fi
done
if compgen -G 'platform/*.*' >/dev/null; then
  echo "layering: files directly in src/platform; each belongs in one of its folders" >&2
  status=1
fi
exit $status
