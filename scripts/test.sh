#!/usr/bin/env bash
# The whole suite: a normal build and an address + undefined-behaviour sanitizer build,
# each built and tested with CTest.  Tests that open a window run under Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$here/scripts/setup.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCROWNHOLD_SANITIZE=ON -DCROWNHOLD_BENCH=OFF

passed=0
run_ctest() {
  local dir="$1"
  shift
  local log
  log="$(mktemp)"
  local status=0
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" | tee "$log" || status=$?
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" | tee "$log" || status=$?
  fi
  local n
  n="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  rm -f "$log"
  [ "$status" = 0 ] || exit "$status"
  passed=$((passed + ${n:-0}))
}

# Tests that open an OpenGL context: the system's GL driver and D-Bus keep allocations that
# the leak checker reports as ours, so those tests run with the leak checker off (address and
# undefined-behaviour checks stay on).
gl_tests='^(Gl[A-Za-z]*|Window[A-Za-z]*|Screenshot[A-Za-z]*|HudPainter)\.'
# Long stories (suites named Story*, for example the bot's road through the whole kingdom)
# play minutes of game time: they run in the normal build only, where they take seconds.
stories='(^|/)Story[A-Za-z]*\.'

echo "== normal build =="
run_ctest "$here/build"
# Once more, the whole normal test binary in one process, in a shuffled order: no test may
# lean on what another left behind (a cache, a search folder, a service).
echo "== normal build, one process, shuffled =="
seed="${CROWNHOLD_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}"
echo "shuffle seed $seed (CROWNHOLD_SHUFFLE_SEED=$seed repeats this order)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "$here/build/crownhold_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
else
  "$here/build/crownhold_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
fi

echo "== sanitizer build =="
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 run_ctest "$here/build-asan" -E "$gl_tests|$stories"
echo "== sanitizer build, OpenGL tests =="
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 run_ctest "$here/build-asan" -R "$gl_tests" -E "$stories"

echo "all builds: $passed passed, 0 failed"
