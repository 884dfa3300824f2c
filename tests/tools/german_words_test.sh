#!/usr/bin/env bash
# German round trip: a dictionary of words with the sharp s built from a UTF-8 list, then `list`,
# `suggest` and the pipe on text in both encodings. Each word is whole, ß included.
# usage: german_words_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder

printf '%s\n' groß Fuß weiß Straße Größe heißen die der ist und þorn | "$verbalyn" dict build /dev/stdin -o de.vld
check "a UTF-8 list with ß builds" test -s de.vld
d=(-d "$work/de.vld")

out=$(printf 'groß Fuß weiß\nDie Straße ist groß, die Größe heißen.\nGROß STRAßE Þorn\n' | "$verbalyn" list "${d[@]}")
check "words with ß and þ are known, in capitals too" same "" "$out"
out=$(printf 'Die Strase ist großx, der Fußball weiß.\n' | "$verbalyn" list "${d[@]}")
check "a misspelling next to them is reported whole" same $'Strase\ngroßx\nFußball' "$out"
out=$(printf 'gro\xdf gro\xdfx\n' | "$verbalyn" list "${d[@]}" | od -An -tx1 | tr -d ' \n')
check "ISO 8859-1 text: ß is a letter there too, answered in kind" same "67726fdf780a" "$out"
out=$(printf 'STRA\xc3\x9fEX\n' | "$verbalyn" list --no-ignore-caps "${d[@]}")
check "without ignoring capitals a word of capitals with ß is checked" same "STRAßEX" "$out"
out=$(printf 'STRA\xc3\x9fEX\n' | "$verbalyn" list "${d[@]}")
check "and by default it is ignored as capitals" same "" "$out"

out=$("$verbalyn" suggest "${d[@]}" gros Strase)
check "suggest finds the ß" same $'gros: groß\nStrase: Straße' "$out"
out=$(printf '!\ngros\n' | "$verbalyn" -a "${d[@]}" | sed -n 2p)
check "the pipe offers it" same "& gros 1 0: groß" "$out"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
