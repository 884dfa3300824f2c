#!/usr/bin/env bash
# End-to-end tests of the commonness side file: `dict build --commonness` writes X.vlc beside X.vld,
# `dict list --levels` and `dict info` read it back, the commands that rank suggestions say when
# one is foreign or damaged, and `--suggestions fixed` keeps the generator's order.
# usage: commonness_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder

printf '%s\n' the cat cats Paris world $'caf\xc3\xa9' zebra lot allot a > list.txt
# SCOWL lists, each named for its size: "the" is in two (the smaller counts), "cat" is listed as
# it is stored at 35 and capitalised at 10 (the exact one counts), "Paris" and "world" only in
# another letter case, "café" in UTF-8.
printf 'the\nCat\n' > words.10
printf 'caf\xc3\xa9\n' > words.20
printf 'cat\ncats\nthe\nparis\n' > words.35
printf 'World\n\xe2\x82\xacuro\n' > upper.50

out=$("$verbalyn" dict build list.txt -o small.vld --commonness words.10 words.20 words.35 upper.50 2> build.err)
check "build with --commonness succeeds" test $? -eq 0
check "and tells how many words got a level" same "small.vlc: 6 of 10 words have a commonness level" "$out"
check "writing both files" test -s small.vld -a -s small.vlc
check "the side file holds a header and a nibble a word" test "$(stat -c %s small.vlc)" -eq $((24 + 5))
expected=$(printf 'Paris\t35\na\t-\nallot\t-\ncaf\xc3\xa9\t20\ncat\t35\ncats\t35\nlot\t-\nthe\t10\nworld\t50\nzebra\t-')
check "each word has the smallest size listing it, exact letter case first" \
  same "$expected" "$("$verbalyn" dict list small.vld --levels)"
check "info tells that the side file belongs" \
  grep -qx 'commonness      small.vlc: belongs to the dictionary, 6 of 10 words with a level' \
  <("$verbalyn" dict info small.vld)
"$verbalyn" dict build list.txt -o same.vld --commonness words.10 words.20 words.35 upper.50 > /dev/null
check "the same lists give the same bytes" cmp -s small.vlc same.vlc

"$verbalyn" dict build list.txt -o bad.vld --commonness words.10 english-words.15 2> err.txt
check "an extension that is no SCOWL size is a usage error" test $? -eq 2
check "naming the list and the sizes" \
  grep -q "'english-words.15': the extension of a commonness list must be its SCOWL size, one of 10, 20, 35" err.txt
check "before anything is written" test ! -e bad.vld -a ! -e bad.vlc
"$verbalyn" dict build list.txt -o bad.vld --commonness -o other.vld 2> err.txt
check "--commonness without a list is a usage error" test $? -eq 2
"$verbalyn" dict build list.txt -o bad.vld --commonness missing.35 2> err.txt
check "a missing list fails" test $? -eq 2
check "naming it" grep -q "missing.35" err.txt
check "and writes neither file" test ! -e bad.vld -a ! -e bad.vlc
"$verbalyn" dict build list.txt -o plain.vld > plain.out
check "without --commonness no side file is written" test ! -e plain.vlc -a ! -s plain.out
check "and info says it is missing" grep -qx 'commonness      plain.vlc: missing' <("$verbalyn" dict info plain.vld)

# A side file is found beside the dictionary by name; one made for another dictionary is foreign.
d=(-d "$work/small.vld" -p "$work/user.udr")
"$verbalyn" suggest "${d[@]}" alot > /dev/null 2> err.txt
check "a side file that belongs is used without a word" test ! -s err.txt
cp small.vld keep.vld
printf '%s\n' the cat dog > other.txt
"$verbalyn" dict build other.txt -o small.vld > /dev/null
check "info tells a foreign side file" \
  grep -qx 'commonness      small.vlc: foreign: made for another dictionary' <("$verbalyn" dict info small.vld)
notice="verbalyn: small.vlc does not belong to small.vld; suggestions are ranked without word frequencies"
"$verbalyn" suggest "${d[@]}" teh > out.txt 2> err.txt
check "suggest says in one line that it ranks without it" same "$notice" "$(cat err.txt)"
check "and still suggests" same "teh: the" "$(cat out.txt)"
echo "teh" > text.txt
printf 'x\n' | "$verbalyn" check "${d[@]}" text.txt > /dev/null 2> err.txt
check "so does check" same "$notice" "$(cat err.txt)"
printf '^teh\n' | "$verbalyn" -a "${d[@]}" > /dev/null 2> err.txt
check "the pipe does not: editors read its standard error with its answers" test ! -s err.txt
"$verbalyn" suggest --suggestions fixed "${d[@]}" teh > /dev/null 2> err.txt
check "nor does anything with the fixed order, which needs no side file" test ! -s err.txt
"$verbalyn" dict list small.vld --levels 2> err.txt
check "list --levels refuses a foreign side file" test $? -eq 2
check "saying so" grep -q "small.vlc': foreign" err.txt

cp keep.vld small.vld
"$verbalyn" dict build list.txt -o small.vld --commonness words.10 words.20 words.35 upper.50 > /dev/null
head -c 20 small.vlc > cut.vlc && mv cut.vlc small.vlc
check "info tells a damaged side file" \
  grep -qx 'commonness      small.vlc: damaged' <("$verbalyn" dict info small.vld)
"$verbalyn" suggest "${d[@]}" teh > /dev/null 2> err.txt
check "suggest names it damaged" \
  same "verbalyn: small.vlc is damaged; suggestions are ranked without word frequencies" "$(cat err.txt)"
rm small.vlc
"$verbalyn" suggest "${d[@]}" teh > /dev/null 2> err.txt
check "a missing side file goes without a word" test ! -s err.txt

# --suggestions fixed: the suggestion generator's order, as it was before ranking.
out=$("$verbalyn" suggest --suggestions fixed "${d[@]}" alot)
check "suggest --suggestions fixed" same "alot: allot, lot, a lot" "$out"
out=$(printf '^alot\n' | "$verbalyn" pipe --suggestions fixed "${d[@]}" | sed -n 2p)
check "pipe --suggestions fixed" same "& alot 3 1: allot, lot, a lot" "$out"
echo "alot" > text.txt
out=$(printf 'x\n' | "$verbalyn" check --suggestions fixed "${d[@]}" text.txt | grep -E '^[1-6]\) ')
check "check --suggestions fixed" same $'1) allot\n2) lot\n3) a lot' "$out"
"$verbalyn" suggest --suggestions best "${d[@]}" alot 2> err.txt
check "another order is a usage error" test $? -eq 2
check "naming the two" grep -q "ranked or fixed" err.txt
"$verbalyn" check --suggestions "${d[@]}" text.txt 2> err.txt < /dev/null
check "check refuses a value that is no order" test $? -eq 2

ls -a | grep -q '\.vl[cd]\.' && leftover=1 || leftover=0
check "no temporary file is left behind" test "$leftover" -eq 0

echo "$passes passed, $failures failed"
test "$failures" -eq 0
