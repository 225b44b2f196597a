#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/, replays every seed corpus
# (and any saved crash in fuzz/crashes/<target>/) through its target, then fuzzes each target
# for FUZZ_SECONDS seconds (default 30), FUZZ_JOBS at a time (default 2). New corpus entries and
# crash inputs go to a scratch folder outside the repository (FUZZ_WORK_DIR, else a temporary
# one), never into fuzz/corpus. Exits non-zero when any target crashes, leaks, hangs or meets
# undefined behaviour. Arguments, when given, name the targets to run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-2}

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX2_FUZZ=ON "${launcher[@]}" >/dev/null
if (($#)); then
  targets=("$@")
  cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"
else
  mapfile -t targets < <(sed -n 's/^kvx2_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
  cmake --build "$build" -j2 --target kvx2_fuzzers
fi

# A report stops the target at once: leaks are looked for, undefined behaviour halts.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

if [ -n "${FUZZ_WORK_DIR:-}" ]; then
  work=$FUZZ_WORK_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/kvx2-fuzz.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
case "$work" in "$root"/*) echo "fuzz.sh: FUZZ_WORK_DIR must lie outside the repository" >&2; exit 2 ;; esac

failed=0

# (a) Every seed and every saved crash input, once each.
for t in "${targets[@]}"; do
  inputs=("fuzz/corpus/$t")
  [ -d "fuzz/crashes/$t" ] && inputs+=("fuzz/crashes/$t")
  if ! "$build/fuzz/$t" -runs=0 -timeout=10 -rss_limit_mb=2048 "${inputs[@]}" >"$work/$t.replay.log" 2>&1; then
    echo "$t: replay FAILED" >&2
    tail -n 40 "$work/$t.replay.log" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1

# (b) Fuzzing, FUZZ_JOBS targets at a time.
fuzz_one() {
  local t=$1 dict=()
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  local status=0
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t/artifacts/" "${dict[@]}" "$work/$t/corpus" "fuzz/corpus/$t" \
    >"$work/$t.log" 2>&1 || status=$?
  echo "$status" >"$work/$t.status"
}

running=0
for t in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait

# One line per target: executions, seconds, coverage and features reached, and the outcome.
for t in "${targets[@]}"; do
  status=$(cat "$work/$t.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -n 1)
  last=$(grep -E '^#[0-9]+' "$work/$t.log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  if [ "$status" = 0 ]; then outcome=ok; else outcome="FAILED (exit $status)"; failed=1; fi
  printf '%-18s %10s runs in %ss  cov: %-5s ft: %-6s %s\n' "$t" "${runs:-?}" "$seconds" "${cov:-?}" "${ft:-?}" "$outcome"
  if [ "$status" != 0 ]; then
    grep -E 'ERROR: |runtime error|SUMMARY|Test unit written' "$work/$t.log" | head -n 20 >&2 || true
  fi
done
exit "$failed"
