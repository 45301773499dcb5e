#!/usr/bin/env bash
# Installs what building and testing varno234 needs on Debian.
set -euo pipefail
# With "fuzz", also clang and its runtime for the interpreter fuzzer.
packages=(build-essential cmake ninja-build pkg-config liballegro4-dev libasound2-dev
          libgtest-dev xvfb xauth xdotool)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-14-dev llvm-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
