#!/usr/bin/env bash
# Configures and builds one configuration:
#   release  (default) into build/, optimised with debug information;
#   sanitize into build-sanitize/, with AddressSanitizer and UBSan.
#
#   scripts/build.sh [release|sanitize] [TARGET...]
#
# Without targets everything is built, the tests included; ./run.sh names
# the target "programs" (varno234, its graphics module, kq.dat, dorvex, rand).
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
case "$config" in
  release) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_SANITIZE=OFF) ;;
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON) ;;
  *) echo "usage: $0 [release|sanitize] [TARGET...]" >&2; exit 2 ;;
esac
shift $(($# > 0 ? 1 : 0))
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
# A folder configured before (by hand, say with `cmake -S . -B build`) keeps
# its generator; a new one gets CMAKE_GENERATOR when that is set, else Ninja
# where it is installed.
if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  flags+=(-G Ninja)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
