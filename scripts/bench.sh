#!/usr/bin/env bash
# Builds the release tree and runs every benchmark in bench/ (on purpose, never from the tests).
# Extra arguments go to each benchmark binary, e.g. --benchmark_min_time=2.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash bench/prepare_inputs.sh build/bench/inputs
for bench in build/bench/bin/*; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
