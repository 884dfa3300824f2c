#!/usr/bin/env bash
# Sets up the machine, builds the release tree with the English dictionary beside the program,
# and runs the main job: checking a letter with it, and showing the suggestions for each
# misspelled word, as the correction menu would offer them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin=build/bin
echo "== the default dictionary, $bin/english.vld"
"$bin/verbalyn" dict info "$bin/english.vld"
echo
echo "== verbalyn list tools/samples/letter.txt"
"$bin/verbalyn" list tools/samples/letter.txt
echo
echo "== verbalyn suggest, for each of them"
# shellcheck disable=SC2046
"$bin/verbalyn" suggest $("$bin/verbalyn" list tools/samples/letter.txt)
