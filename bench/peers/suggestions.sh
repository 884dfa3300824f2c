#!/usr/bin/env bash
# suggestions.sh [OPTIONS...]: the ranked-suggestion benchmark. Installs the peers it compares
# with (aspell and hunspell with their en_US dictionaries and development files) and codespell,
# whose misspellings it uses; builds it and the English dictionary in $BUILD_DIR (default build,
# configured RelWithDebInfo when new) and runs it. Options go to the benchmark:
#   --half dev|test|both   which half of the pairs (default both, one table each)
#   --limit N              the first N pairs of each half (hunspell takes about 30 ms a word)
#   --misses FILE          the pairs verbalyn ranked does not put first, with its six suggestions
#   --dictionary FILE.vld  our dictionary (default $BUILD_DIR/bin/english.vld)
#   --suggesters LIST      some of ranked,fixed,aspell,aspell-ultra,hunspell (default all)
# Tune on the development half; the test half says whether the tuning holds.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}

bash "$top/bench/peers/install_packages.sh" hunspell hunspell-en-us aspell aspell-en codespell \
  libhunspell-dev libaspell-dev

# A tree configured before the peers' development files were there has no target for the
# benchmark until it is configured again.
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
elif grep -qE '^(HUNSPELL|ASPELL)_[A-Z_]+:[A-Z]+=.*-NOTFOUND$' "$build/CMakeCache.txt"; then
  cmake "$build" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-4}" --target ranked_suggestions_bench english_dictionary >/dev/null

codespell=$(dpkg -L codespell | grep -m1 '/codespell_lib/data/dictionary.txt$')
echo "build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt"))"
exec "$build/bench/peers/ranked_suggestions_bench" --codespell "$codespell" "$@"
