#!/usr/bin/env bash
# Builds the sheet-reader fuzzer with clang (AddressSanitizer, UBSan) and runs it for about 30 seconds.
# Fails on a crash, a hang (an input running over 10 seconds) or a sanitizer report; the input that
# did it is left in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORA_FUZZ=ON >/dev/null
cmake --build build/fuzz --target sheet_fuzzer
# New inputs go to a scratch folder: the seeds under fuzz/corpus stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
echo "Fuzzing the sheet reader for ${seconds} s"
build/fuzz/fuzz/sheet_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "$work" fuzz/corpus 2>build/fuzz/fuzz.log || {
  status=$?
  tail -n 60 build/fuzz/fuzz.log
  echo "sheet_fuzzer: failed (exit $status)"
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done ' build/fuzz/fuzz.log || true
echo "sheet_fuzzer: no crash, hang or sanitizer report"
