#!/usr/bin/env bash
# Peak memory and time of the ispell pipe on one long line (default 100 MB of prose with its
# misspellings, no line break), verbalyn beside aspell and hunspell in one run.
# usage: bench/pipe_long_line.sh BUILD_DIR PROSE_FILE [MEGABYTES]
set -euo pipefail
build=$(realpath "$1")
prose=$2
megabytes=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VERBALYN_HOME=$work/home

# Valid UTF-8 (a sequence cut by the size would make the whole line ISO 8859-1), one line.
head -c 4000000 "$prose" | iconv -f utf-8 -t utf-8 -c | tr '\n' ' ' > "$work/part.txt"
while (($(stat -c %s "$work/line.txt" 2>/dev/null || echo 0) < megabytes * 1000000)); do
  cat "$work/part.txt" >> "$work/line.txt"
done
truncate -s $((megabytes * 1000000)) "$work/line.txt"
printf ' end\n' >> "$work/line.txt"

measure() { # measure NAME COMMAND...
  local name=$1
  shift
  /usr/bin/time -f "%M %e" -o "$work/time.txt" "$@" < "$work/line.txt" > "$work/answers.txt" || true
  read -r kb seconds < "$work/time.txt"
  printf '%-10s %8.1f MB peak %8.1f s %9d answers\n' "$name" "$(echo "$kb / 1000" | bc -l)" "$seconds" \
    "$(grep -c '^[*&#]' "$work/answers.txt")"
  echo "$kb" > "$work/$name.kb"
}
echo "the ispell pipe on one line of $megabytes MB:"
measure verbalyn "$build/bin/verbalyn" -a -d "$build/bin/english.vld"
command -v aspell > /dev/null && measure aspell aspell -d en_US -a
command -v hunspell > /dev/null && measure hunspell hunspell -d en_US -a
for peer in aspell hunspell; do
  [[ -e "$work/$peer.kb" ]] &&
    printf 'verbalyn peak memory: %.3f of %s'"'"'s\n' "$(echo "$(cat "$work/verbalyn.kb") / $(cat "$work/$peer.kb")" | bc -l)" "$peer"
done
