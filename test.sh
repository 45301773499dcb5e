#!/usr/bin/env bash
# Builds and runs every test, in the release build and again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
for config in release sanitize; do
  scripts/build.sh "$config"
  dir=build
  [ "$config" = sanitize ] && dir=build-sanitize
  echo "== tests ($config)"
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" --timeout 300)
done
