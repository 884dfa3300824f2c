#!/usr/bin/env bash
# Peak memory and time of the ispell pipe on one long line of prose with its misspellings, no
# line break: verbalyn on MEGABYTES (default 100) and, beside aspell and hunspell in the same run,
# on PEER_MEGABYTES (default 10: aspell needs about 1 GB and four minutes for 10 MB in one line,
# hunspell more than ten minutes). Each peer gets PEER_SECONDS (default 600).
# usage: bench/pipe_long_line.sh BUILD_DIR PROSE_FILE [MEGABYTES [PEER_MEGABYTES]]
set -euo pipefail
build=$(realpath "$1")
prose=$2
megabytes=${3:-100}
peer_megabytes=${4:-10}
peer_seconds=${PEER_SECONDS:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VERBALYN_HOME=$work/home

# Valid UTF-8 (a sequence cut by the size would make the whole line ISO 8859-1), in one line.
head -c 4000000 "$prose" | iconv -f utf-8 -t utf-8 -c | tr '\n' ' ' > "$work/part.txt"
make_line() { # make_line MEGABYTES FILE
  : > "$2"
  while (($(stat -c %s "$2") < $1 * 1000000)); do cat "$work/part.txt" >> "$2"; done
  truncate -s $(($1 * 1000000)) "$2"
  iconv -f utf-8 -t utf-8 -c "$2" > "$2.valid" && mv "$2.valid" "$2"
  printf ' end\n' >> "$2"
}
make_line "$megabytes" "$work/line.txt"
make_line "$peer_megabytes" "$work/peer-line.txt"

measure() { # measure NAME LINE SECONDS COMMAND...
  local name=$1 line=$2 seconds=$3
  shift 3
  if ! /usr/bin/time -f "%M %e" -o "$work/time.txt" timeout "$seconds" "$@" < "$line" > "$work/answers.txt"; then
    printf '%-20s did not finish in %s s\n' "$name" "$seconds"
    return
  fi
  read -r kb elapsed < "$work/time.txt"
  printf '%-20s %8.1f MB peak %8.1f s %9d answers\n' "$name" "$(echo "$kb / 1000" | bc -l)" "$elapsed" \
    "$(grep -c '^[*&#]' "$work/answers.txt")"
  echo "$kb" > "$work/$name.kb"
}
verbalyn=("$build/bin/verbalyn" -a -d "$build/bin/english.vld")
echo "the ispell pipe on one line:"
measure "verbalyn ${megabytes} MB" "$work/line.txt" 100000 "${verbalyn[@]}"
measure "verbalyn ${peer_megabytes} MB" "$work/peer-line.txt" 100000 "${verbalyn[@]}"
command -v aspell > /dev/null && measure "aspell ${peer_megabytes} MB" "$work/peer-line.txt" "$peer_seconds" aspell -d en_US -a
command -v hunspell > /dev/null &&
  measure "hunspell ${peer_megabytes} MB" "$work/peer-line.txt" "$peer_seconds" hunspell -d en_US -a
for peer in aspell hunspell; do
  [[ -e "$work/$peer ${peer_megabytes} MB.kb" ]] &&
    printf 'verbalyn peak memory on %s MB: %.4f of %s'"'"'s\n' "$peer_megabytes" \
      "$(echo "$(cat "$work/verbalyn ${peer_megabytes} MB.kb") / $(cat "$work/$peer ${peer_megabytes} MB.kb")" | bc -l)" "$peer"
done
