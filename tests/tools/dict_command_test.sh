#!/usr/bin/env bash
# End-to-end tests of `verbalyn dict`: each case states its intent, runs the command and compares
# exit code and output with what a user must see.
# usage: dict_command_test.sh VERBALYN_BINARY
set -u
verbalyn=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
passes=0

check() { # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "FAILED: $name"
    failures=$((failures + 1))
  fi
}

# A UTF-8 list with CR LF, a blank line, a duplicate, Latin-1 letters and words Latin-1 cannot hold.
printf 'caf\xc3\xa9\r\nzebra\r\n\r\napple\napple\n\xe2\x82\xacuro\nna\xc3\xafve\n\xc5\x93uvre\n' > list.txt
"$verbalyn" dict build list.txt -o words.vld 2> build.err
check "build succeeds despite unstorable words" test $? -eq 0
check "build names what it skipped" grep -q 'skipped 2 words' build.err
check "build quotes a skipped word" grep -q $'\xe2\x82\xacuro' build.err
"$verbalyn" dict list words.vld > listed.txt
check "list gives the storable words in byte order, as UTF-8" \
  diff -u <(printf 'apple\ncaf\xc3\xa9\nna\xc3\xafve\nzebra\n') listed.txt
"$verbalyn" dict list words.vld --encoding latin1 > listed1.txt
check "list --encoding latin1 gives the bytes as stored" \
  diff -u <(printf 'apple\ncaf\xe9\nna\xefve\nzebra\n') listed1.txt

"$verbalyn" dict verify words.vld listed.txt > verify.out
check "verify accepts the listed words" test $? -eq 0
printf 'apple\ncaf\xc3\xa9\nna\xc3\xafve\n' > fewer.txt
"$verbalyn" dict verify words.vld fewer.txt > verify.out 2>&1
check "verify fails when the file holds a word more" test $? -eq 1
check "verify names the extra word" grep -q '^extra: zebra' verify.out
"$verbalyn" dict verify words.vld list.txt > verify.out 2>&1
check "verify fails for a list with unstorable words" test $? -eq 1

printf 'caf\xe9\nzoo\n' > latin1.txt
"$verbalyn" dict build latin1.txt -o latin1.vld --encoding latin1
check "a Latin-1 list builds" test $? -eq 0
check "and lists back" diff -u <(printf 'caf\xc3\xa9\nzoo\n') <("$verbalyn" dict list latin1.vld)

"$verbalyn" dict info words.vld > info.out
check "info gives the size of every part" grep -qE '^letter sets +[0-9]+ bytes' info.out
check "info counts the words" grep -qE '^words +4 ' info.out

# Errors: one line naming the file, a non-zero exit, nothing half-written.
"$verbalyn" dict build missing.txt -o out.vld 2> err.txt
check "a missing list fails" test $? -eq 2
check "naming the list" grep -q "cannot read word list 'missing.txt'" err.txt
check "and writes no dictionary" test ! -e out.vld
"$verbalyn" dict build list.txt -o no/such/dir/out.vld 2> err.txt
check "an unwritable output fails" test $? -eq 2
check "naming the output" grep -q "cannot write 'no/such/dir/out.vld'" err.txt
"$verbalyn" dict info missing.vld 2> err.txt
check "info of a missing file fails" test $? -eq 2
check "naming the dictionary" grep -q "cannot open dictionary 'missing.vld'" err.txt
head -c 100 words.vld > short.vld
"$verbalyn" dict list short.vld 2> err.txt
check "a truncated dictionary is refused" test $? -eq 2
check "with a message" grep -q "short.vld" err.txt
"$verbalyn" dict frobnicate 2> err.txt
check "an unknown verb is a usage error" test $? -eq 2
"$verbalyn" dict build list.txt 2> err.txt
check "build without -o is a usage error" test $? -eq 2
# A hunspell pair in UTF-8 with long flags, elision prefixes, a word ISO 8859-1 cannot write and a
# compound flag: imported with its affixes expanded, the summary saying what was left out.
printf 'SET UTF-8\nFLAG long\nCOMPOUNDFLAG Cp\nPFX L'"'"' Y 1\nPFX L'"'"' 0 l'"'"' [aeiouh\xc3\xa9\xc3\xb4]\nSFX S. Y 1\nSFX S. 0 s .\n' > fr.aff
printf '4\n\xc3\xa9t\xc3\xa9/L'"'"'S. po:nom\nh\xc3\xb4pital/L'"'"'S.\nchat/S.Cp\n\xc5\x93uvre/S.\n' > fr.dic
"$verbalyn" dict import fr.dic fr.aff -o fr.vld > import.out 2> import.err
check "import succeeds" test $? -eq 0
check "import sums up words, stems, the unwritable and the compounds left out" \
  grep -qx "verbalyn: imported fr: 10 words from 4 stems; 2 not writable in ISO 8859-1 skipped; compounds (COMPOUNDFLAG) not expanded" import.out
"$verbalyn" dict list fr.vld > imported.txt
check "import stores the expanded forms" diff -u <(printf 'chat\nchats\nh\xc3\xb4pital\nh\xc3\xb4pitals\nl'"'"'h\xc3\xb4pital\nl'"'"'h\xc3\xb4pitals\nl'"'"'\xc3\xa9t\xc3\xa9\nl'"'"'\xc3\xa9t\xc3\xa9s\n\xc3\xa9t\xc3\xa9\n\xc3\xa9t\xc3\xa9s\n') imported.txt
printf "L'\xc3\xa9t\xc3\xa9 l'h\xc3\xb4pital chats d'\xc3\xa9t\xc3\xa9\n" | "$verbalyn" -l -d "$work/fr.vld" > misspelt.txt
check "elided forms are words, capitalised at a sentence's start too" diff -u <(printf "d'\xc3\xa9t\xc3\xa9\n") misspelt.txt
"$verbalyn" dict import fr.dic fr.aff -o fre.vld --elisions "d' qu'" > import.out
check "--elisions adds the forms it names" grep -q "imported fr: 18 words" import.out
printf "d'\xc3\xa9t\xc3\xa9 qu'h\xc3\xb4pital d'chat\n" | "$verbalyn" -l -d "$work/fre.vld" > misspelt.txt
check "before vowels and h only" diff -u <(printf "d'chat\n") misspelt.txt
printf 'ami\nchat\n' > elide.txt
"$verbalyn" dict build elide.txt -o elide.vld --elisions fr
check "build takes a language's elisions" test "$("$verbalyn" dict list elide.vld | grep -c "'")" -eq 14
"$verbalyn" dict build elide.txt -o elide.vld --elisions "l" 2> err.txt
check "an elision without its apostrophe is a usage error" test $? -eq 2
printf 'SET KOI8-R\n' > bad.aff
"$verbalyn" dict import fr.dic bad.aff -o bad.vld 2> err.txt
check "an encoding the importer does not know fails" test $? -eq 2
check "naming it" grep -q "KOI8-R" err.txt

ls -a | grep -q '\.vld\.' && leftover=1 || leftover=0
check "no temporary file is left behind" test "$leftover" -eq 0

echo "$passes passed, $failures failed"
test "$failures" -eq 0
