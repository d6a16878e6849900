#!/usr/bin/env bash
# Runs every benchmark of one program once, in the least time, and fails when one errors.
# Usage: bench/smoke.sh BENCHMARK_PROGRAM (ctest runs it as bench.NAME for each program)
set -euo pipefail

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
"$1" --benchmark_min_time=0 --benchmark_out="$report" --benchmark_out_format=json
if ! grep -q '"run_name"' "$report"; then
  echo "no benchmark ran" >&2
  exit 1
fi
if grep -q '"error_occurred": true' "$report"; then
  echo "benchmarks that failed:" >&2
  grep -B12 -A2 '"error_occurred": true' "$report" | grep -E '"(run_name|error_message)"' >&2
  exit 1
fi
