#!/usr/bin/env bash
# Runs the same small programs in varno234 and in gforth's indirect-threaded
# engine (gforth-itc) as whole processes and prints, per row, the time per
# operation of each and their ratio. Each figure is the best of three runs
# with the run for N = 0 (start-up, definitions, bye) subtracted. One row
# gives the resident memory a definition takes instead. A row whose figure
# is past its target ends in OVER.
#
#   bench/versus_gforth.sh [--install-gforth] [--build DIR] [--runs R]
#
# --install-gforth installs Debian's gforth package through
# scripts/install-deps.sh when gforth-itc is missing (never done otherwise);
# without gforth the peer columns stay empty.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
runs=3
install=no
while [ $# -gt 0 ]; do
  case "$1" in
    --install-gforth) install=yes ;;
    --build) build=$2; shift ;;
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--install-gforth] [--build DIR] [--runs R]" >&2; exit 2 ;;
  esac
  shift
done

korva_bin=$build/varno234
if [ ! -x "$korva_bin" ]; then
  echo "no $korva_bin: build it first (scripts/build.sh release)" >&2
  exit 1
fi
if ! command -v gforth-itc >/dev/null && [ "$install" = yes ]; then
  scripts/install-deps.sh gforth
fi
have_gforth=no
command -v gforth-itc >/dev/null && have_gforth=yes

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drive/draun/draunian" "$work/drive/home"

# Seconds taken by one whole process, best of $runs.
best_of() {
  local best=""
  for ((r = 0; r < runs; r++)); do
    local start end t
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

korva_wrapper=()  # a command that runs varno234, such as GNU time
korva_run() {  # the typed lines come on standard input
  printf '%s\nbye\n' "$1" | KORVA_ROOT="$work/drive" KORVA_CONSOLE=plain KORVA_NOWAIT=1 KORVA_SPEAKER=off \
    KORVA_CMDDRY=1 KORVA_SEED=1 "${korva_wrapper[@]}" "$korva_bin" "${@:2}"
}
korva_time() { best_of korva_run "$@"; }
gforth_time() { best_of gforth-itc -e "$1 bye"; }

# "OVER" when a figure is past its target: a ratio ("3.1x", as printed)
# against "<= 2x", or bytes ("312 B") against "<= 250 B". A figure not
# measured ("-") and a target that is no bound ("keep") mark nothing.
over_mark() {
  awk -v v="$1" -v t="$2" 'BEGIN {
    if (v == "-" || t !~ /^<= /) exit
    sub(/^<= /, "", t); sub(/ *[xB]$/, "", t); sub(/ *[xB]$/, "", v)
    if (v + 0 > t + 0) print "OVER"
  }'
}
# Printed row: title, KORVA's figure, gforth's, the ratio, the target, and
# the figure the target bounds.
print_row() {
  local mark
  mark=$(over_mark "$6" "$5")
  printf '%-44s %12s %12s %8s %8s%s\n' "$1" "$2" "$3" "$4" "$5" "${mark:+  $mark}"
}

# Row: title, N for KORVA, N for gforth (larger, since gforth is faster and
# its start-up would otherwise weigh in), KORVA definitions, KORVA run line
# (N in place of @N@), Forth definitions, Forth run line, the target ratio.
printf '%-44s %12s %12s %8s %8s\n' "workload" "KORVA ns/op" "gforth ns/op" "ratio" "target"
row() {
  local title=$1 n=$2 fn=$3 kdefs=$4 krun=$5 fdefs=$6 frun=$7 target=$8
  local k1 k0 kns g1 g0 gns ratio
  k1=$(korva_time "$kdefs"$'\n'"${krun//@N@/$n}")
  k0=$(korva_time "$kdefs"$'\n'"${krun//@N@/0}")
  kns=$(awk -v a="$k1" -v b="$k0" -v n="$n" 'BEGIN { printf "%.1f", (a - b) / n }')
  gns=-
  ratio=-
  if [ "$have_gforth" = yes ]; then
    g1=$(gforth_time "$fdefs ${frun//@N@/$fn}")
    g0=$(gforth_time "$fdefs ${frun//@N@/0}")
    gns=$(awk -v a="$g1" -v b="$g0" -v n="$fn" 'BEGIN { printf "%.1f", (a - b) / n }')
    ratio=$(awk -v k="$kns" -v g="$gns" 'BEGIN { if (g > 0) printf "%.1fx", k / g; else print "-" }')
  fi
  print_row "$title" "$kns" "$gns" "$ratio" "$target" "$ratio"
}

row "empty counted loop" 50000000 200000000 \
  "//sublime zqa for// |next super|" "@N@ zqa" \
  ": zqa 0 ?do loop ;" "@N@ zqa" "<= 2x"
row "loop calling an empty definition" 20000000 100000000 \
  "//sublime zqn super|"$'\n'"//sublime zqb for// zqn |next super|" "@N@ zqb" \
  ": zqn ; : zqb 0 ?do zqn loop ;" "@N@ zqb" "<= 2x"
# Recursive fib, per call: fib(n) makes 2 fib(n + 1) - 1 calls; fib(27) for
# KORVA and fib(30) for gforth, so that each run takes long enough to time.
fib_k="//sublime zqf one dec ispro maybe// dec one zqf switch dec zqf add |on super|"
fib_f=": zqf dup 1- 0> if 1- dup recurse swap 1- recurse + then ;"
kf1=$(korva_time "$fib_k"$'\n'"27 zqf")
kf0=$(korva_time "$fib_k"$'\n'"0 zqf")
kfns=$(awk -v a="$kf1" -v b="$kf0" 'BEGIN { printf "%.1f", (a - b) / 635621 }')
gfns=-
fratio=-
if [ "$have_gforth" = yes ]; then
  gf1=$(gforth_time "$fib_f 30 zqf drop")
  gf0=$(gforth_time "$fib_f 0 zqf drop")
  gfns=$(awk -v a="$gf1" -v b="$gf0" 'BEGIN { printf "%.1f", (a - b) / 2692537 }')
  fratio=$(awk -v k="$kfns" -v g="$gfns" 'BEGIN { if (g > 0) printf "%.1fx", k / g; else print "-" }')
fi
print_row "recursive fib, per call" "$kfns" "$gfns" "$fratio" "<= 8x" "$fratio"
row "main-stack add into an accumulator" 5000000 100000000 \
  "//sublime zqm for// 1 add |next super|" "0 @N@ zqm" \
  ": zqm 0 ?do 1 + loop ;" "0 @N@ zqm drop" "<= 10x"
row "simple-stack integers" 20000000 100000000 \
  "//sublime zqs for// ~3 ~4 adds rms |next super|" "@N@ zqs" \
  ": zqs 0 ?do 3 4 + drop loop ;" "@N@ zqs" "<= 2.5x"

# Loading: 10,000 lines, each a definition that uses the one before it.
lines=10000
{
  echo "//sublime zql0 1 super|"
  for ((i = 1; i < lines; i++)); do echo "//sublime zql$i zql$((i - 1)) 2 add one pop pop super|"; done
} >"$work/drive/draun/draunian/ZQLOAD.TXT"
: >"$work/drive/draun/draunian/ZQEMPTY.TXT"
{
  echo ": zql0 1 ;"
  for ((i = 1; i < lines; i++)); do echo ": zql$i zql$((i - 1)) 2 + dup drop drop ;"; done
} >"$work/load.fs"
: >"$work/empty.fs"
# Row of a program text loaded at start: title, the KORVA text, the Forth
# file, the target; the run that loads an empty text is subtracted.
load_row() {
  local title=$1 text=$2 file=$3 target=$4 k1 k0 kms g1 g0 gms=- ratio=-
  k1=$(korva_time "" "$text")
  k0=$(korva_time "" zqempty)
  kms=$(awk -v a="$k1" -v b="$k0" 'BEGIN { printf "%.0f ms", (a - b) / 1e6 }')
  if [ "$have_gforth" = yes ]; then
    g1=$(best_of gforth-itc "$file" -e bye)
    g0=$(best_of gforth-itc "$work/empty.fs" -e bye)
    gms=$(awk -v a="$g1" -v b="$g0" 'BEGIN { printf "%.0f ms", (a - b) / 1e6 }')
    ratio=$(awk -v a="$k1" -v b="$k0" -v c="$g1" -v d="$g0" 'BEGIN { if (c > d) printf "%.1fx", (a - b) / (c - d); else print "-" }')
  fi
  print_row "$title" "$kms" "$gms" "$ratio" "$target" "$ratio"
}
load_row "load a 10,000-line program text" zqload "$work/load.fs" "<= 1x"

# Defining: 10,000 one-line definitions, each calling the one before. Per
# definition, the resident size they add (the peak resident size of the run
# less that of a run that loads an empty text; GNU time's figure, least of
# $runs), and the time they take to load.
{
  echo "//sublime zqd0 super|"
  for ((i = 1; i < lines; i++)); do echo "//sublime zqd$i zqd$((i - 1)) super|"; done
} >"$work/drive/draun/draunian/ZQDEFS.TXT"
{
  echo ": zqd0 ;"
  for ((i = 1; i < lines; i++)); do echo ": zqd$i zqd$((i - 1)) ;"; done
} >"$work/defs.fs"
least_peak_kb() {
  local least="" kb r
  for ((r = 0; r < runs; r++)); do
    "$@" >/dev/null 2>&1 || true
    kb=$(tail -n 1 "$work/peak")
    if [ -z "$least" ] || [ "$kb" -lt "$least" ]; then least=$kb; fi
  done
  echo "$least"
}
peak_wrapper=(/usr/bin/time -f %M -o "$work/peak")
korva_peak() {
  korva_wrapper=("${peak_wrapper[@]}")
  korva_run "" "$@"
  korva_wrapper=()
}
gforth_peak() { "${peak_wrapper[@]}" gforth-itc "$@"; }
per_definition() { awk -v a="$1" -v b="$2" -v n="$lines" 'BEGIN { printf "%.0f B", (a - b) * 1024 / n }'; }
kdb=-
gdb=-
dratio=-
if [ -x /usr/bin/time ]; then
  kdb=$(per_definition "$(least_peak_kb korva_peak zqdefs)" "$(least_peak_kb korva_peak zqempty)")
  if [ "$have_gforth" = yes ]; then
    gdb=$(per_definition "$(least_peak_kb gforth_peak "$work/defs.fs" -e bye)" \
      "$(least_peak_kb gforth_peak "$work/empty.fs" -e bye)")
    dratio=$(awk -v k="${kdb% B}" -v g="${gdb% B}" 'BEGIN { if (g > 0) printf "%.1fx", k / g; else print "-" }')
  fi
fi
print_row "define 10,000 one-line words: bytes each" "$kdb" "$gdb" "$dratio" "<= 250 B" "$kdb"
load_row "define 10,000 one-line words: load time" zqdefs "$work/defs.fs" "<= 1x"

# Start-up to the prompt and bye, whole process (nothing subtracted).
ks=$(korva_time "")
kss=$(awk -v a="$ks" 'BEGIN { printf "%.1f ms", a / 1e6 }')
gss=-
sratio=-
if [ "$have_gforth" = yes ]; then
  gs=$(best_of gforth-itc -e bye)
  gss=$(awk -v a="$gs" 'BEGIN { printf "%.1f ms", a / 1e6 }')
  sratio=$(awk -v a="$ks" -v b="$gs" 'BEGIN { printf "%.1fx", a / b }')
fi
print_row "start-up to the prompt and bye" "$kss" "$gss" "$sratio" "keep" "$sratio"
