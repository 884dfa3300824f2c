#!/usr/bin/env bash
# Sets up the machine, builds the release tree with the English dictionary beside the program,
# and runs the main job on it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin=build/bin
echo "== the default dictionary, $bin/english.vld"
"$bin/verbalyn" dict info "$bin/english.vld"
"$bin/verbalyn" dict verify "$bin/english.vld" /usr/share/dict/american-english
