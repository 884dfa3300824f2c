#!/usr/bin/env bash
# The conventions every command keeps: options before or after the command, `--name=value`,
# ispell's and hunspell's -i, a user dictionary made only when a word is added, and one table of
# exit codes. usage: command_line_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder

printf '%s\n' the cat sat on mat $'caf\xc3\xa9' > list.txt
"$verbalyn" dict build list.txt -o small.vld 2>/dev/null
printf 'the cat sat on teh mat\n' > text.txt
printf 'the cat\n' > clean.txt
printf 'caf\xe9 cafx\n' > latin1.txt
printf '%s\n' the cat > other.txt

# Where the options stand changes nothing.
while IFS='|' read -r arguments; do
  read -ra words <<<"$arguments"
  check "the same misspelling from: verbalyn $arguments" same teh "$("$verbalyn" "${words[@]}" 2>&1)"
done <<'TABLE'
list -d small.vld text.txt
-d small.vld list text.txt
list text.txt -d small.vld
--dictionary=small.vld list text.txt
list --dictionary=small.vld text.txt
-dsmall.vld -l text.txt
-d small.vld --no-ignore-caps list text.txt
TABLE
while IFS='|' read -r arguments; do
  read -ra words <<<"$arguments"
  check "Latin-1 read and answered from: verbalyn $arguments" same "$(printf 'cafx')" \
    "$("$verbalyn" "${words[@]}" 2>&1)"
done <<'TABLE'
list -d small.vld -i latin1 latin1.txt
list -d small.vld -i ISO-8859-1 latin1.txt
list -d small.vld --encoding=latin1 latin1.txt
--encoding latin1 -d small.vld list latin1.txt
TABLE
check "dict's verb stays first behind leading options" same "$(printf 'cafx\ncaf\xe9\n' | LC_ALL=C sort)" \
  "$(printf 'cafx\ncaf\xe9\n' | "$verbalyn" --encoding latin1 dict build /dev/stdin -o l.vld &&
    "$verbalyn" --encoding=latin1 dict list l.vld | LC_ALL=C sort)"

# -p names a user dictionary that is made when the first word is added, not before.
"$verbalyn" list -d small.vld -p new/folder/user.udr text.txt > /dev/null
check "listing with -p makes no file or folder" test ! -e new
printf '*teh\nteh\n' | "$verbalyn" -a -d small.vld -p new/folder/user.udr > /dev/null
check "adding a word makes them" grep -q "^teh" new/folder/user.udr

# One table of exit codes: 0 fine, 1 found (misspellings with --fail, a dictionary that does not
# hold a list's words), 2 usage or input errors.
while IFS='|' read -r expected arguments; do
  read -ra words <<<"$arguments"
  "$verbalyn" "${words[@]}" < clean.txt > /dev/null 2>&1
  check "exit $expected from: verbalyn $arguments" same "$expected" "$?"
done <<'TABLE'
0|list -d small.vld text.txt
0|list --fail -d small.vld clean.txt
1|list --fail -d small.vld text.txt
1|--fail -d small.vld -l text.txt
0|-a -d small.vld
0|suggest -d small.vld teh
0|dict verify small.vld list.txt
1|dict verify small.vld other.txt
0|--help
0|--version
2|
2|frobnicate
2|-d small.vld
2|list --frobnicate
2|list -d
2|list -d no-such-dictionary text.txt
2|list -d small.vld missing.txt
2|list -d small.vld -i ebcdic text.txt
2|-a -d missing.vld
2|suggest -d small.vld
2|check -d small.vld missing.txt
2|dict frobnicate
2|dict build missing.txt -o out.vld
2|dict info missing.vld
2|dict list text.txt
2|languages --select no-such-language
2|device --port many
TABLE

echo "$passes passed, $failures failed"
test "$failures" -eq 0
