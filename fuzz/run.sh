#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz/ and runs each in turn.
#
#   fuzz/run.sh [seconds] [name...]
#
# Each named fuzzer (fuzz/fuzz_<name>.cpp; all of them when none is named)
# runs for `seconds` (default 60; 3600 for the long run), from its seeds in
# fuzz/corpus/<name>/ and what earlier runs added in build-fuzz/corpus/<name>/.
# Exits 0 when nothing was found, 1 on a finding of any of them (crash,
# sanitizer report, hang, leak; its input is kept in
# build-fuzz/findings/<name>/, its log in build-fuzz/fuzz-<name>.log), 2 when
# they could not be built. Without clang it builds nothing and says so
# (exit 0), unless KORVA_FUZZ_REQUIRED=1. It installs nothing.
#   KORVA_FUZZ_WORKERS  fuzzing processes (default 1, at most 4)
#   KORVA_FUZZ_JOBS     build jobs (default: the number of cores)
#   KORVA_FUZZ_BUILD    build folder (default build-fuzz)
#   KORVA_FUZZ_KEEP_GOING=1  with several workers, go on after a finding and
#                       collect them all (the exit is still 1)
set -uo pipefail

seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
out=${KORVA_FUZZ_BUILD:-$top/build-fuzz}
workers=${KORVA_FUZZ_WORKERS:-1}
((workers > 4)) && workers=4
((workers < 1)) && workers=1

names=("$@")
if ((${#names[@]} == 0)); then
  for source in "$here"/fuzz_*.cpp; do
    name=${source##*/fuzz_}
    names+=("${name%.cpp}")
  done
fi
targets=()
for name in "${names[@]}"; do
  if [[ ! -f $here/fuzz_$name.cpp ]]; then
    echo "fuzz: no fuzzer named $name (fuzz/fuzz_$name.cpp)"
    exit 2
  fi
  targets+=("fuzz_$name")
done

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; the fuzzers are not built"
  [[ ${KORVA_FUZZ_REQUIRED:-0} == 1 ]] && exit 2
  exit 0
fi

mkdir -p "$out"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if ! cmake -S "$here" -B "$out" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >"$out/cmake.log" 2>&1 ||
  ! cmake --build "$out" -j "${KORVA_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}" >"$out/build.log" 2>&1; then
  cat "$out/cmake.log" "$out/build.log" 2>/dev/null | tail -40
  echo "fuzz: build failed"
  exit 2
fi

# The interpreter's dictionary: the vocabulary's names and the literal
# forms, current at every run.
dict=$out/korva.dict
{
  cat "$here/literals.dict"
  sed -n 's/^KORVA_WORD([0-9]*, "\(.*\)", .*/\1/p' "$top/core/vocabulary.inc" |
    sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'
} >"$dict"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:handle_abort=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
common=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -print_pcs=0)
if ((workers > 1)); then
  keep=$([[ ${KORVA_FUZZ_KEEP_GOING:-0} == 1 ]] && echo 1 || echo 0)
  common+=(-fork="$workers" -ignore_crashes="$keep" -ignore_timeouts="$keep" -ignore_ooms="$keep")
fi

# What each fuzzer takes beside the common options: the longest input (a
# BMP file of 200 x 200 pixels is 41 kB) and the dictionary.
own_args() {
  case $1 in
    interpreter) echo "-max_len=4096 -dict=$dict" ;;
    bmp) echo "-max_len=65536" ;;
    *) echo "-max_len=4096" ;;
  esac
}

found=0
for name in "${names[@]}"; do
  findings=$out/findings/$name
  log=$out/fuzz-$name.log
  mkdir -p "$out/corpus/$name" "$findings" "$here/corpus/$name"
  rm -f "$findings"/* "$log"
  # Each fuzzing process makes its own files here (the interpreter its
  # drive C:); one that crashed leaves them.
  rm -rf "$out/tmp"
  mkdir -p "$out/tmp"
  read -ra own <<<"$(own_args "$name")"
  echo "fuzz: $name for ${seconds}s with $workers worker(s)"
  (cd "$out" && TMPDIR=$out/tmp "$out/fuzz_$name" "${common[@]}" "${own[@]}" -artifact_prefix="$findings/" \
    "$out/corpus/$name" "$here/corpus/$name" </dev/null) >"$log" 2>&1
  status=$?
  rm -rf "$out/tmp"
  grep -E '^#[0-9]+ +(DONE|INITED)|stat::|cov:' "$log" | tail -4
  if ((status != 0)) || compgen -G "$findings/*" >/dev/null; then
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written|timeout' "$log" | head -20
    echo "fuzz: $name: FINDING (status $status); inputs in $findings/, log in $log"
    found=1
  else
    echo "fuzz: $name: nothing found"
  fi
done
exit $found
