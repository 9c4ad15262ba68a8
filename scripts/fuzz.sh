#!/usr/bin/env bash
# Runs one libFuzzer harness for a while: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#   NAME: loader, record, script or replay (fuzz/corpus.txt lists them with their seeds).
# Builds build-fuzz/ with clang++-14 (-DCROWNHOLD_FUZZ=ON) when needed, seeds a working
# corpus in build-fuzz/corpus/NAME from the harness's folders, and writes any crashing or
# slow input to build-fuzz/artifacts/NAME/.  A crash found is kept: copy it into the
# harness's regression folder (tests/fixtures/fuzz/NAME/) once it is fixed, and the test
# suite replays it for good.  FUZZ_JOBS (default 1) runs that many fuzzing processes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:-}"
seconds="${2:-}"
if [ -z "$name" ] || [ -z "$seconds" ]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]" >&2
  echo "harnesses: $(grep -v '^#' "$here/fuzz/corpus.txt" | awk 'NF {print $1}' | tr '\n' ' ')" >&2
  exit 2
fi
shift 2
seeds="$(awk -v n="$name" '$1 == n {$1 = ""; print}' "$here/fuzz/corpus.txt")"
if [ -z "$seeds" ]; then
  echo "scripts/fuzz.sh: no harness '$name' in fuzz/corpus.txt" >&2
  exit 2
fi
case "$seconds" in
  ''|*[!0-9]*) echo "scripts/fuzz.sh: SECONDS must be a whole number, got '$seconds'" >&2; exit 2 ;;
esac

build="$here/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCROWNHOLD_FUZZ=ON -DCROWNHOLD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target "fuzz_$name"

corpus="$build/corpus/$name"
artifacts="$build/artifacts/$name/"
mkdir -p "$corpus" "$artifacts"
for dir in $seeds; do
  [ -d "$here/$dir" ] || continue
  # Flat copies named by content, so seeds with the same file name do not collide.
  find "$here/$dir" -type f | while read -r f; do
    cp "$f" "$corpus/seed-$(sha1sum "$f" | cut -c1-16)"
  done
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="${FUZZ_JOBS:-1}"
extra=()
[ "$jobs" -gt 1 ] && extra+=(-jobs="$jobs" -workers="$jobs")
cd "$build"
exec "$build/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -report_slow_units=1 -print_final_stats=1 -artifact_prefix="$artifacts" "${extra[@]}" "$@"
