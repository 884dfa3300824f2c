#!/usr/bin/env bash
# Sets up the machine, builds the release tree with the dictionaries beside the program, runs the
# main job (checking a letter, and showing the suggestions for each misspelled word, the
# likeliest first), then switches on the phone with Verbalyn on it and serves it
# to the browser until Ctrl-C (VERBALYN_PORT chooses the port, 8080 unless told).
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
echo
echo "== the phone: verbalyn device, with Verbalyn on it (Ctrl-C switches it off)"
exec "$bin/verbalyn" device --port "${VERBALYN_PORT:-8080}"
