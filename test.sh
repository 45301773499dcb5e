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
  # The tests' drives and files go to a folder of the build's own, emptied
  # at every run, so that runs do not pile up in the host's /tmp; the last
  # run's stay there for inspection.
  export TMPDIR="$PWD/$dir/test-files"
  [ -d "$TMPDIR" ] && chmod -R u+w "$TMPDIR" && rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" --timeout 300)
  unset TMPDIR
done

# The run command: what installing and building print stays off standard
# output, which holds the session alone, from the first start line on.
echo "== run command"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! session=$(printf '3 4 add pop\nbye\n' |
  KORVA_ROOT="$work/drive" KORVA_NOWAIT=1 KORVA_SPEAKER=off KORVA_CMDDRY=1 ./run.sh 2>"$work/stderr"); then
  echo "run.sh failed:"
  tail -n 20 "$work/stderr"
  exit 1
fi
if [ "$(head -n 1 <<<"$session")" != "KORVA QV2 WOX3 WILL NORMALLY START WITH   :WOX3 IN" ] ||
  ! grep -qx 7 <<<"$session"; then
  echo "run.sh: standard output is not the session alone; it begins:"
  head -n 5 <<<"$session"
  exit 1
fi
echo "run.sh: standard output holds the session alone"
