#!/usr/bin/env bash
# Builds the interpreter fuzzer with clang into build-fuzz/ and runs it.
#
#   fuzz/run.sh [seconds]     (default 60; 3600 for the long run)
#
# Exits 0 when nothing was found, 1 on a finding (crash, sanitizer report,
# hang, leak; its input is kept in build-fuzz/findings/), 2 when it could not
# build. Without clang it builds nothing and says so (exit 0), unless
# KORVA_FUZZ_REQUIRED=1. It installs nothing.
#   KORVA_FUZZ_WORKERS  fuzzing processes (default 1, at most 4)
#   KORVA_FUZZ_JOBS     build jobs (default: the number of cores)
#   KORVA_FUZZ_BUILD    build folder (default build-fuzz)
#   KORVA_FUZZ_KEEP_GOING=1  with several workers, go on after a finding and
#                       collect them all (the exit is still 1)
set -uo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
out=${KORVA_FUZZ_BUILD:-$top/build-fuzz}
workers=${KORVA_FUZZ_WORKERS:-1}
((workers > 4)) && workers=4
((workers < 1)) && workers=1

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; the fuzzer is not built"
  [[ ${KORVA_FUZZ_REQUIRED:-0} == 1 ]] && exit 2
  exit 0
fi

mkdir -p "$out"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if ! cmake -S "$here" -B "$out" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >"$out/cmake.log" 2>&1 ||
  ! cmake --build "$out" -j "${KORVA_FUZZ_JOBS:-$(nproc)}" >"$out/build.log" 2>&1; then
  cat "$out/cmake.log" "$out/build.log" 2>/dev/null | tail -40
  echo "fuzz: build failed"
  exit 2
fi

# The vocabulary's names and the literal forms, current at every run.
dict=$out/korva.dict
{
  cat "$here/literals.dict"
  sed -n 's/^KORVA_WORD([0-9]*, "\(.*\)", .*/\1/p' "$top/core/vocabulary.inc" |
    sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'
} >"$dict"

mkdir -p "$out/corpus" "$out/findings"
rm -f "$out"/findings/* "$out"/fuzz-*.log
# Each fuzzing process makes its drive C: here; one that crashed leaves it.
rm -rf "$out/tmp"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:handle_abort=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 -dict="$dict"
  -artifact_prefix="$out/findings/" -print_final_stats=1 -print_pcs=0)
if ((workers > 1)); then
  keep=$([[ ${KORVA_FUZZ_KEEP_GOING:-0} == 1 ]] && echo 1 || echo 0)
  args+=(-fork="$workers" -ignore_crashes="$keep" -ignore_timeouts="$keep" -ignore_ooms="$keep")
fi

echo "fuzz: running for ${seconds}s with $workers worker(s)"
(cd "$out" && "$out/fuzz_interpreter" "${args[@]}" "$out/corpus" "$here/corpus" </dev/null) >"$out/fuzz.log" 2>&1
status=$?
rm -rf "$out/tmp"
grep -E '^#[0-9]+ +(DONE|INITED)|stat::|cov:' "$out/fuzz.log" | tail -4
if ((status != 0)) || compgen -G "$out/findings/*" >/dev/null; then
  grep -E 'ERROR|SUMMARY|runtime error|Test unit written|timeout' "$out/fuzz.log" | head -20
  echo "fuzz: FINDING (status $status); inputs in $out/findings/, log in $out/fuzz.log"
  exit 1
fi
echo "fuzz: nothing found"
exit 0
