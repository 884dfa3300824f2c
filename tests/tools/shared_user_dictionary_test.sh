#!/usr/bin/env bash
# End-to-end tests of one user dictionary shared by several programs at once: pipes adding words
# and saving at random moments lose none of each other's words; a save that fails is told on
# standard error and in the exit code, never on standard output; a .udr reached through a
# symbolic link is updated where the link points; killed saves' temporary files are cleared.
# usage: shared_user_dictionary_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder
full_disk() { # full_disk COMMAND...: runs COMMAND where no file may grow, as on a full disk (also
  # for root, whom no permission stops); its standard output to out.txt, standard error to
  # err.txt and exit code to rc.txt, written by processes without the limit.
  { (trap '' XFSZ; ulimit -f 0; exec "$@") 2>&1 1>&3 | cat > err.txt; echo "${PIPESTATUS[0]}" > rc.txt; } 3>&1 |
    cat > out.txt
}
words_of() { # words_of UDR: its words, one a line, sorted
  tr -d '\r' < "$1" | sort
}

printf '%s\n' the cat sat | "$verbalyn" dict build /dev/stdin -o small.vld 2>/dev/null
d=(-d "$work/small.vld")

# Several pipes on one .udr, each adding its own words and sending # after a random number of
# them, so that saves and openings of the others meet every step of a save. A word is a letter
# for the pipe and letters for its number, so that no word is a prefix of another's case.
processes=4
rounds=12
RANDOM=7
for p in $(seq 1 $processes); do
  {
    n=0
    for r in $(seq 1 $rounds); do
      count=$((1 + RANDOM % 16))
      for _ in $(seq 1 $count); do
        n=$((n + 1))
        printf '*zq%s%s\n' "$(printf '\\x%x' $((96 + p)))" "$(tr 0-9 a-j <<<"$n")"
      done
      printf '#\n'
    done
    printf 'the cat\n' # a check after the last save: the engine reopened around the saved file
  } > "input$p"
done
expected=$(cat input* | sed -n 's/^\*//p' | sort)
: > shared.udr
for p in $(seq 1 $processes); do
  ( "$verbalyn" -a "${d[@]}" -p "$work/shared.udr" < "input$p" > "out$p" 2> "err$p"; echo $? > "rc$p" ) &
done
wait
lost=$(comm -23 <(printf '%s\n' "$expected") <(words_of shared.udr) | wc -l)
echo "$processes pipes, $rounds saves each, $(wc -l <<<"$expected") words: $lost lost"
check "no word of any pipe is lost" test "$lost" -eq 0
check "and none invented" same "$expected" "$(words_of shared.udr)"
check "every pipe exits 0" same "$(printf '0\n%.0s' $(seq 1 $processes))" "$(cat rc*)"
check "with nothing on standard error" same "" "$(cat err*)"
check "and answers its check after the saves" same "$(printf '*\n*\n\n%.0s' $(seq 1 $processes))" \
  "$(for p in $(seq 1 $processes); do tail -n +2 "out$p"; done)"
check "no temporary file is left" same "" "$(ls -A | grep verbalyn-save)"

# A save that fails (here: no file may grow, as on a full disk) is told on standard error, once
# for each # and once for the words still unsaved at the end, and in the exit code; standard
# output holds the protocol's answers only.
printf 'kept\r\n' > full.udr
printf '*extra\n#\nthe\n' | full_disk "$verbalyn" -a "${d[@]}" -p "$work/full.udr"
check "a failed save exits 2" same 2 "$(cat rc.txt)"
check "telling the # and the end on standard error" \
  same "verbalyn: cannot save the user dictionary '$work/full.udr'"$'\n'"verbalyn: cannot save the user dictionary '$work/full.udr'" \
  "$(cat err.txt)"
check "nothing of it on standard output" same "$(printf '*\n')" "$(tail -n +2 out.txt)"
check "the file stays as it was" same $'kept\r' "$(cat full.udr)"
out=$(printf '*extra\n#\n' | "$verbalyn" -a "${d[@]}" -p "$work/full.udr" 2>&1 >/dev/null)
check "the same save later succeeds" same "" "$out"
check "with the file's words merged" same $'extra\nkept' "$(words_of full.udr)"

# A .udr reached through a symbolic link: the link stays and its target gets the words.
mkdir real
printf 'old\r\n' > real/words.udr
ln -s real/words.udr linked.udr
printf '*new\n#\n' | "$verbalyn" -a "${d[@]}" -p "$work/linked.udr" > /dev/null
check "the link is still a link" test -L linked.udr
check "its target has the new word" same $'new\nold' "$(words_of real/words.udr)"

# Temporary files of killed saves are cleared by the next save beside them; one that a live
# save holds locked is not.
printf 'left behind' > .verbalyn-save-Killed
printf 'being written' > .verbalyn-save-Living
exec {held}< .verbalyn-save-Living
flock -x "$held"
printf '*more\n#\n' | "$verbalyn" -a "${d[@]}" -p "$work/shared.udr" > /dev/null
check "a killed save's temporary file is removed" test ! -e .verbalyn-save-Killed
check "a live one's stays" test -e .verbalyn-save-Living
exec {held}<&-

# A NUL in a .udr (a damaged byte) separates words: the words after it survive the next save.
printf 'alpha\r\nbe\0ta\r\ngamma\r\n' > damaged.udr
printf '*delta\n#\n' | "$verbalyn" -a "${d[@]}" -p "$work/damaged.udr" > /dev/null
check "a NUL costs no word" same $'alpha\nbe\ndelta\ngamma\nta' "$(words_of damaged.udr)"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
