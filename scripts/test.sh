#!/usr/bin/env bash
# Sets up the machine and checks the sources' format, then builds and runs every test twice
# (plainly, and under AddressSanitizer with UndefinedBehaviorSanitizer), then gives each fuzzer a
# short bounded run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/setup_browser_test.sh
jobs=${VERBALYN_JOBS:-$(nproc)} # also what scripts/build.sh uses

fuzz_seconds=${VERBALYN_FUZZ_SECONDS:-60}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== format"
bash scripts/check_format.sh

echo "== plain build"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBALYN_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DVERBALYN_WERROR=ON -DVERBALYN_SANITIZE=ON \
  -DVERBALYN_BENCH=OFF -DVERBALYN_HUNSPELL_DICTIONARIES=OFF
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== fuzzers"
bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVERBALYN_FUZZ=ON -DVERBALYN_TESTS=OFF -DVERBALYN_BENCH=OFF \
  -DVERBALYN_HUNSPELL_DICTIONARIES=OFF
bash scripts/fuzz.sh build-fuzz "$fuzz_seconds"
echo "all tests passed"
