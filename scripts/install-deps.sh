#!/usr/bin/env bash
# Installs what building and testing varno234 needs on Debian.
#
#   scripts/install-deps.sh [fuzz] [gforth]
#
# "fuzz" adds clang and its runtime for the interpreter fuzzer, "gforth" the
# peer of bench/versus_gforth.sh. What it reports goes to stderr.
set -euo pipefail
exec >&2
packages=(build-essential cmake ninja-build pkg-config liballegro4-dev libasound2-dev
          libgtest-dev xvfb xauth xdotool)
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang libclang-rt-14-dev llvm-14) ;;
    gforth) packages+=(gforth) ;;
    *) echo "usage: $0 [fuzz] [gforth]"; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
