#!/usr/bin/env bash
# Installs the Debian packages that building and testing mv2 need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-format libclang-rt-dev libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux screen attr man-db bsdextrautils pkg-config libfuse3-dev fuse3 dash bash trash-cli)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "mv2 needs these Debian packages; install them as root first:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
