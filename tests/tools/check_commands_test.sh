#!/usr/bin/env bash
# End-to-end tests of `verbalyn list`, `suggest` and the ispell pipe, on a small dictionary built
# here, so that every answer is known. usage: check_commands_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder

printf '%s\n' the cat cats sat on mat hello world quick brown fox Paris $'caf\xc3\xa9' "don't" well known \
  a i lot allot | "$verbalyn" dict build /dev/stdin -o small.vld 2>/dev/null
d=(-d "$work/small.vld")

# list: misspelled words in order of appearance, UTF-8 kept, exit 0 unless --fail.
printf 'Teh cat sat on teh mat.\nHelo wrld, caf\xc3\xa9 cafe \xe2\x82\xacuro paris\n' > text.txt
out=$("$verbalyn" list "${d[@]}" text.txt)
check "list reports each misspelling in order" same $'Teh\nteh\nHelo\nwrld\ncafe\nuro\nparis' "$out"
out=$("$verbalyn" list "${d[@]}" < text.txt)
check "list reads standard input" same $'Teh\nteh\nHelo\nwrld\ncafe\nuro\nparis' "$out"
"$verbalyn" list "${d[@]}" text.txt > /dev/null
check "misspellings alone do not fail list" test $? -eq 0
"$verbalyn" list --fail "${d[@]}" text.txt > /dev/null
check "list --fail exits 1 on misspellings" test $? -eq 1
echo "the cat" | "$verbalyn" list --fail "${d[@]}" > /dev/null
check "list --fail exits 0 on clean text" test $? -eq 0
out=$(printf 'caf\xe9 cafx\n' | "$verbalyn" list "${d[@]}" | od -An -tx1 | tr -d ' \n')
check "ISO 8859-1 text is read as such and answered in kind" same "636166780a" "$out"
out=$(printf 'caf\xe9 cafx\n' | "$verbalyn" list --encoding latin1 "${d[@]}")
check "--encoding latin1" same "cafx" "$out"
out=$(echo "the ABC R2D2 www.example.com XIV xiv" | "$verbalyn" list "${d[@]}")
check "capitals, numbers and addresses are ignored by default, Roman numerals are not" same "xiv" "$out"
out=$(echo "the ABC R2D2 www.example.com xiv" | "$verbalyn" list "${d[@]}" --no-ignore-caps --no-ignore-numbers \
  --no-ignore-addresses --ignore-roman)
check "the ignore options and their --no- forms" same $'ABC\nR2D2\nwww.example.com' "$out"

# Long lines reach the engine in pieces cut between tokens: a word straddling 65,535 characters
# is reported whole, at its place.
head -c 65530 /dev/zero | tr '\0' ' ' > long.txt
printf 'wrldwide cat\n' >> long.txt
out=$("$verbalyn" list "${d[@]}" long.txt)
check "a word across the 16-bit boundary is reported whole" same "wrldwide" "$out"
out=$(sed 's/^/^/' long.txt | "$verbalyn" -a "${d[@]}" | sed -n 2p)
check "and the pipe gives its offset in characters of the line" same "# wrldwide 65531" "$out"

# Memory stays flat: 30 MB in one line, no newline at all.
head -c 30000000 /dev/zero | tr '\0' 'x' | sed 's/xxxxxxxxx/helo wrld /g' > big.txt
head -c 1000 big.txt > small.txt
/usr/bin/time -f '%M' -o rss-small.txt "$verbalyn" list "${d[@]}" small.txt > /dev/null
/usr/bin/time -f '%M' -o rss.txt "$verbalyn" list "${d[@]}" big.txt | tail -n 1 > last.txt
check "a 30 MB line is listed to its end" same "xxx" "$(cat last.txt)"
check "in no more memory than 1 KB takes, give or take 8 MB" \
  test "$(cat rss.txt)" -lt $(($(cat rss-small.txt) + 8000))

# The pipe streams a long line as well: 10 MB in one line, every word answered, offsets counting
# characters of the whole line, in as little memory as a short line takes, give or take 8 MB.
{ printf '^'; head -c 10000000 /dev/zero | tr '\0' x | sed 's/xxxxxxxx/the cat /g'; printf 'teh\n'; } > line.txt
printf '^the cat teh\n' > short-line.txt
/usr/bin/time -f '%M' -o rss-pipe-small.txt "$verbalyn" -a "${d[@]}" < short-line.txt > /dev/null
/usr/bin/time -f '%M' -o rss-pipe.txt "$verbalyn" -a "${d[@]}" < line.txt > answers.txt
check "the pipe answers each word of a 10 MB line" same 2500000 "$(grep -c '^\*$' answers.txt)"
check "to its end, at its offset in the line" same "& teh 1 10000001: the" "$(tail -n 2 answers.txt | head -n 1)"
check "in no more memory than a short line takes, give or take 8 MB" \
  test "$(cat rss-pipe.txt)" -lt $(($(cat rss-pipe-small.txt) + 8000))

# A token longer than a piece is accepted whole, as the engine accepts every word over 40
# letters: no piece of it is checked as a word, and a 10 MB one is never held whole.
{ printf 'teh '; head -c 65540 /dev/zero | tr '\0' a; printf ' wrld\n'; } > word65540.txt
out=$("$verbalyn" list "${d[@]}" word65540.txt)
check "list skips a 65,540-letter word" same $'teh\nwrld' "$out"
out=$(sed 's/^/^/' word65540.txt | "$verbalyn" -a "${d[@]}" | sed -n '2,4p' | cut -c1-12)
check "as the pipe does" same $'& teh 1 1: t\n*\n& wrld 2 655' "$out"
{ printf 'teh '; head -c 10000000 /dev/zero | tr '\0' a; printf ' wrld\n'; } > word10m.txt
/usr/bin/time -f '%M' -o rss-word.txt "$verbalyn" list "${d[@]}" word10m.txt > out.txt
check "and a 10 MB word" same $'teh\nwrld' "$(cat out.txt)"
check "in no more memory than 1 KB takes, give or take 8 MB" \
  test "$(cat rss-word.txt)" -lt $(($(cat rss-small.txt) + 8000))

# suggest: up to six, in the generator's order, or "correct".
out=$("$verbalyn" suggest "${d[@]}" teh cat wrld alot)
check "suggest" same $'teh: the\ncat: correct\nwrld: world, well\nalot: allot, lot, a lot' "$out"
"$verbalyn" suggest "${d[@]}" teh "" > out.txt 2> err.txt
check "suggest refuses an empty word" test $? -eq 2
check "saying so, before any answer" same "verbalyn: suggest was given an empty word" "$(cat err.txt)$(cat out.txt)"

# "--" ends the options: what follows is words or files, dashes and all.
out=$("$verbalyn" suggest "${d[@]}" -- --help -d)
check "suggest -- takes words that look like options" same $'help: hello\n-d: correct' "$out"
echo "teh" > -dashed.txt
out=$("$verbalyn" list "${d[@]}" -- -dashed.txt)
check "list -- takes a file that looks like an option" same "teh" "$out"
out=$("$verbalyn" -l "${d[@]}" -- -dashed.txt)
check "so does -l" same "teh" "$out"

# The pipe: banner, * for correct words unless terse, & and # answers, a blank line after each
# line, offsets from 0 with the ^ counted.
out=$(printf '^the teh cat wrld\n!\n^the teh qqq\n%%\n^cat\n' | "$verbalyn" -a "${d[@]}")
expected='@(#) International Ispell Version 3.1.20 (but really Verbalyn '"$("$verbalyn" --version | cut -d' ' -f2)"')
*
& teh 1 5: the
*
& wrld 2 13: world, well

& teh 1 5: the
# qqq 9

*
'
check "the pipe answers word by word" same "$expected" "$out"$'\n'
check "-vv prints the banner" same "$(echo "$out" | head -n 1)" "$("$verbalyn" -vv)"

# User dictionary and session words: * adds and # saves through the engine; @ accepts for the
# session only; words added persist into the next run.
printf '*wrld\n&Helo\n@qqq\n#\n^wrld helo qqq\n' | "$verbalyn" -a "${d[@]}" -p "$work/my.udr" > pipe.txt
check "added and accepted words are correct at once" same $'*\n*\n*' "$(sed -n '2,4p' pipe.txt)"
check "the user dictionary file holds the added words" same $'helo\r\nwrld\r' "$(cat my.udr)"
out=$(echo "wrld helo qqq" | "$verbalyn" list "${d[@]}" -p "$work/my.udr")
check "they persist, the session's words do not" same "qqq" "$out"
printf '*zzyzx\n' | "$verbalyn" -a "${d[@]}" > /dev/null
check "without -p, added words go to the default user dictionary at the end" \
  grep -q zzyzx "$VERBALYN_HOME/english.udr"
out=$(echo "zzyzx" | "$verbalyn" list "${d[@]}")
check "which later runs read" same "" "$out"

# Emacs's calling conventions.
out=$(echo "teh cat" | "$verbalyn" -l -B "${d[@]}")
check "-l lists, as flyspell runs it" same "teh" "$out"
out=$(printf '^teh\n' | "$verbalyn" -a -m -B "${d[@]}" | sed -n 2p)
check "-a -m -B" same "& teh 1 1: the" "$out"
cp small.vld "$(dirname "$verbalyn")/verbalyn-test-small.vld" 2>/dev/null &&
  out=$(printf '^teh\n' | "$verbalyn" -a -d verbalyn-test-small | sed -n 2p) &&
  rm -f "$(dirname "$verbalyn")/verbalyn-test-small.vld"
check "-d NAME finds NAME.vld beside the program" same "& teh 1 1: the" "$out"

# Errors: one line naming the cause, exit 2.
"$verbalyn" list -d missing.vld < /dev/null 2> err.txt
check "a missing dictionary exits 2" test $? -eq 2
check "naming it" grep -q "no dictionary 'missing.vld': no such file, nor the name of a language" err.txt
check "in one line" test "$(wc -l < err.txt)" -eq 1
head -c 150 small.vld > damaged.vld
"$verbalyn" list -d damaged.vld < /dev/null 2> err.txt
check "a damaged dictionary exits 2" test $? -eq 2
# Cut short by a byte: the engine would load it and find fewer words; dict info calls it damaged.
head -c $(($(wc -c < small.vld) - 1)) small.vld > cut.vld
"$verbalyn" dict info cut.vld > /dev/null 2>&1
check "a dictionary cut short is damaged to dict info" test $? -ne 0
for command in "list -d cut.vld" "suggest -d cut.vld teh" "-a -d cut.vld"; do
  # shellcheck disable=SC2086
  "$verbalyn" $command < /dev/null > out.txt 2> err.txt
  check "$command refuses it" test $? -eq 2
  check "$command names it damaged" same "verbalyn: cannot open dictionary 'cut.vld': damaged (cut short, or its offsets lead outside it)" "$(cat err.txt)$(cat out.txt)"
done
"$verbalyn" list "${d[@]}" no-such-file.txt 2> err.txt
check "an unreadable file exits 2" test $? -eq 2
check "naming it" grep -q "no-such-file.txt" err.txt
"$verbalyn" list --frobnicate 2> err.txt
check "a bad option exits 2" test $? -eq 2
"$verbalyn" list -d 2> err.txt
check "a missing value exits 2" test $? -eq 2

echo "$passes passed, $failures failed"
test "$failures" -eq 0
