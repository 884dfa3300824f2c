#!/usr/bin/env bash
# compare.sh DATA_DIR VERBALYN_BINARY [ROUNDS]: start-up (time, instructions by callgrind, shared
# objects loaded), list throughput, peak memory, pipe suggestions and suggestion quality of verbalyn, hunspell, nuspell and aspell, side by side in
# one run, with their own en_US dictionaries and with dictionaries made from our word list.
# CHECKERS="verbalyn aspell" runs only those rows. Times are medians of ROUNDS runs (default 5); quality is judged on the first QUALITY_PAIRS
# pairs (default all: hunspell and nuspell then take about half an hour each). Run prepare.sh
# DATA_DIR first.
set -uo pipefail
data=${1:?usage: compare.sh DATA_DIR VERBALYN_BINARY [ROUNDS]}
verbalyn=${2:?usage: compare.sh DATA_DIR VERBALYN_BINARY [ROUNDS]}
rounds=${3:-5}
english=$(dirname "$verbalyn")/english.vld
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/empty"
sed 's/\t.*//; s/^/^/' "$data/pairs1000.txt" > "$scratch/timing-words"
head -n "${QUALITY_PAIRS:-1000000}" "$data/pairs.txt" > "$scratch/quality-pairs"
sed 's/\t.*//; s/^/^/' "$scratch/quality-pairs" > "$scratch/quality-words"
cut -f2 "$scratch/quality-pairs" > "$scratch/quality-answers"
prose_bytes=$(wc -c < "$data/prose.txt")

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run INPUT CMD...: one run; prints "seconds peak_kb", output in $scratch/out
run() {
  local input=$1
  shift
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$scratch/rss" "$@" < "$input" > "$scratch/out" 2> "$scratch/err"
  end=$(date +%s%N)
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", (e - s) / 1e9 }') $(tail -n 1 "$scratch/rss")"
}

# measure INPUT CMD...: medians of time and peak memory over the rounds
measure() {
  local input=$1
  shift
  for _ in $(seq "$rounds"); do run "$input" "$@"; done > "$scratch/runs"
  echo "$(cut -d' ' -f1 "$scratch/runs" | median) $(cut -d' ' -f2 "$scratch/runs" | median)"
}

# quality: the share of misspellings whose correction comes first, and among the first six,
# from ispell pipe answers (one answer line and a blank line for each input line).
quality_from_pipe() {
  awk 'NR == FNR { answer[FNR] = $0; next }
       FNR == 1 && /^@\(#\)/ { next }
       /^$/ { next }
       { n++; first = 0; six = 0
         if ($0 ~ /^&/) {
           sub(/^[^:]*: /, ""); k = split($0, s, ", ")
           for (i = 1; i <= k && i <= 6; i++) if (s[i] == answer[n]) { six = 1; if (i == 1) first = 1 }
         }
         f += first; x += six }
       END { printf "%.1f%% %.1f%%", 100 * f / n, 100 * x / n }' "$scratch/quality-answers" -
}
quality_from_nuspell() { # "& Wrong: w. How about: a, b" or "* Correct" or "# Wrong: w. No suggestions."
  awk 'NR == FNR { answer[FNR] = $0; next }
       { gsub(/^Enter some text: /, "") }
       /^$/ { next }
       { n++; first = 0; six = 0
         if ($0 ~ /How about: /) {
           sub(/.*How about: /, ""); k = split($0, s, ", ")
           for (i = 1; i <= k && i <= 6; i++) if (s[i] == answer[n]) { six = 1; if (i == 1) first = 1 }
         }
         f += first; x += six }
       END { printf "%.1f%% %.1f%%", 100 * f / n, 100 * x / n }' "$scratch/quality-answers" -
}

# start_instructions CMD...: instructions the command runs on empty input (valgrind's callgrind)
start_instructions() {
  command -v valgrind >/dev/null || { echo 0; return; }
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" < "$scratch/empty" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p' | tail -n 1
}
# shared_objects CMD...: the shared objects the dynamic loader loads for the command, the vDSO too
shared_objects() {
  echo $(($(LD_DEBUG=files "$@" < "$scratch/empty" 2>&1 >/dev/null | grep -c 'generating link map') + 1))
}

printf '%-22s %10s %9s %8s %7s %10s %9s %12s %8s %8s\n' checker "start ms" "start KB" "start Mi" objects \
  "list MB/s" "list KB" "suggest ms" first "in six"
report() { # report NAME LIST_CMD PIPE_CMD QUALITY_KIND
  local name=$1 list=$2 pipe=$3 kind=$4
  # CHECKERS="verbalyn aspell" limits the run to rows whose first word is listed.
  [[ -z "${CHECKERS:-}" || " $CHECKERS " == *" ${name%% *} "* ]] || return 0
  read -r start_s start_kb < <(measure "$scratch/empty" $list)
  local instructions objects
  instructions=$(start_instructions $list)
  objects=$(shared_objects $list)
  local speed suggest quality list_s=- list_kb=0
  if [[ "$kind" == pipe ]]; then
    read -r list_s list_kb < <(measure "$data/prose.txt" $list)
    speed=$(awk -v b="$prose_bytes" -v s="$list_s" 'BEGIN { printf "%.1f", b / s / 1e6 }')
  else
    speed=- # nuspell 5.1 has no list mode: it suggests for every word it flags
  fi
  if [[ -n "$pipe" ]]; then
    read -r sug_s _ < <(measure "$scratch/timing-words" $pipe)
    suggest=$(awk -v s="$sug_s" -v n="$(wc -l < "$scratch/timing-words")" 'BEGIN { printf "%.3f", 1000 * s / n }')
  else
    suggest=-
  fi
  if [[ "$kind" == pipe ]]; then
    quality=$($pipe < "$scratch/quality-words" 2>/dev/null | quality_from_pipe)
  else
    quality=$($list < "$scratch/quality-words" 2>/dev/null | quality_from_nuspell)
  fi
  printf '%-22s %10.1f %9d %8.2f %7d %10s %9d %12s %8s %8s\n' "$name" "$(awk -v s="$start_s" 'BEGIN { print 1000 * s }')" \
    "$start_kb" "$(awk -v i="$instructions" 'BEGIN { print i / 1e6 }')" "$objects" "$speed" "$list_kb" "$suggest" ${quality}
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$start_s" "$start_kb" "$list_s" "$list_kb" "$suggest" \
    "$instructions" "$objects" >> "$scratch/figures"
}

same=$data/same
report "verbalyn" "$verbalyn list -d $english" "$verbalyn -a -d $english" pipe
report "aspell en_US" "aspell -d en_US list" "aspell -d en_US -a" pipe
report "aspell en_US ultra" "aspell -d en_US --sug-mode=ultra list" "aspell -d en_US --sug-mode=ultra -a" pipe
report "hunspell en_US" "hunspell -d en_US -l" "hunspell -d en_US -a" pipe
report "nuspell en_US" "nuspell -d en_US" "" nuspell
report "aspell same list" "aspell --master=$same/en_SAME.rws list" "aspell --master=$same/en_SAME.rws -a" pipe
report "hunspell same list" "hunspell -d $same/en_SAME -l" "hunspell -d $same/en_SAME -a" pipe
report "nuspell same list" "nuspell -d $same/en_SAME.aff" "" nuspell

echo
echo "ratios, verbalyn against aspell en_US (normal mode) in this run:"
awk -F'\t' '$1 == "verbalyn" { vs = $2; vk = $3; vl = $4; vm = $5; vg = $6; vi = $7; vo = $8 }
     $1 == "aspell en_US" { as = $2; ak = $3; al = $4; am = $5; ag = $6; ai = $7; ao = $8 }
     END { printf "  start-up time  %.2f (target <= 1)\n", vs / as
           if (ai > 0) printf "  start-up instructions %.2f (target < 1)\n", vi / ai
           printf "  start-up KB    %.2f (target < 1)\n", vk / ak
           printf "  shared objects %d against %d (target <= 10)\n", vo, ao
           printf "  list speed     %.2f times aspell (target >= 2)\n", al / vl
           printf "  list peak KB   %.2f (target < 1)\n", vm / am
           if (vg != "-" && ag != "-") printf "  suggestions    %.2f times faster (target >= 3)\n", ag / vg }' "$scratch/figures"
