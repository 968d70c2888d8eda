#!/usr/bin/env bash
# Builds the fuzzers with clang (every library they reach instrumented, with ASan and UBSan) and
# runs each one for a while on its seeds. A crash, a sanitizer report, a leak or a slow input ends
# the run with the fuzzer's own report and a non-zero exit; the input that did it is kept in
# build/fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [seconds per target]   (60 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "fuzz.sh: seconds per target must be a whole number of at least 1 (got '$seconds')" >&2
  exit 2
fi

scripts/install-deps.sh
# clang and its runtime libraries (libFuzzer, the sanitizers) are only needed here.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_FUZZ=ON \
  -DWF_SMALL_DEBUG_INFO=ON -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF
targets=()
for src in fuzz/*_fuzz.cpp; do
  stem="$(basename "$src" _fuzz.cpp)"
  targets+=("$stem")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/.ci/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for stem in "${targets[@]}"; do
  corpus="$build/corpus/$stem"
  findings="$build/findings/$stem"
  log="$build/logs/$stem.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  echo "== fuzz_$stem for ${seconds} s (log: $log)"
  # The fuzzer's running commentary goes to its log; the end of it is shown.
  if "$build/fuzz/fuzz_$stem" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/seeds/$stem" >"$log" 2>&1; then
    grep -E '^(Done|stat::(number_of_executed_units|new_units_added|peak_rss_mb))|DONE' "$log" || true
  else
    tail -n 80 "$log" >&2
    echo "fuzz_$stem failed: the input is in $findings/, the whole report in $log" >&2
    status=1
  fi
done
exit "$status"
