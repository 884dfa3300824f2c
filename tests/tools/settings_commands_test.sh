#!/usr/bin/env bash
# End-to-end tests of the checking commands following the spelling settings in the device's
# registry, and of `verbalyn languages`. usage: settings_commands_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
bin=$(dirname "$verbalyn")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export VERBALYN_HOME=$work/home
full_disk() { # full_disk COMMAND...: runs COMMAND where no file may grow, as on a full disk (also
  # for root, whom no permission stops); its standard output to out.txt, standard error to
  # err.txt and exit code to rc.txt, written by processes without the limit.
  { (trap '' XFSZ; ulimit -f 0; exec "$@") 2>&1 1>&3 | cat > err.txt; echo "${PIPESTATUS[0]}" > rc.txt; } 3>&1 |
    cat > out.txt
}
tab=$'\t'
catalogue() { # the settings' languages that `verbalyn languages` lists before the dictionaries
  "$verbalyn" languages | sed '/^$/,$d'
}

# First start: no registry data, the default dictionaries; the user's words in the data directory.
out=$(catalogue)
check "first start: the default dictionaries" same "* English$tab$bin/english.vld$tab$VERBALYN_HOME/english.udr" "$out"
check "the settings are saved at the end" grep -q '"IgnoreCaps"=dword:00000001' "$VERBALYN_HOME/registry/HKEY_CURRENT_USER.reg"
# Second start: the English entry, whose dictionary is English.vld beside the program.
out=$(catalogue)
check "second start: the English entry" same "* English$tab$bin/English.vld$tab$VERBALYN_HOME/english.udr" "$out"
if [[ -f "$bin/english.vld" ]]; then
  check "English.vld is there beside english.vld" test -e "$bin/English.vld"
  out=$(echo "Teh cat sat" | "$verbalyn" list)
  check "and checks use it" same "Teh" "$out"
fi

# A catalogue of two languages with their own dictionaries, and options of the user's.
printf '%s\n' the cat sat | "$verbalyn" dict build /dev/stdin -o small.vld 2>/dev/null
printf '%s\n' le chat | "$verbalyn" dict build /dev/stdin -o other.vld 2>/dev/null
printf 'hullo\r\n' > small.udr
cat > "$VERBALYN_HOME/registry/HKEY_CURRENT_USER.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings]
"IgnoreCaps"=dword:00000000
"IgnoreRoman"=dword:00000001

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages]
"Language"="small"

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages\\Small]
"MainDictionary"="$work/small.vld"
"UserDictionary"="$work/small.udr"

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages\\fr]
@="French"
"MainDictionary"="$work/other.vld"
"UserDictionary"="$work/other.udr"
REG
out=$(catalogue)
check "languages lists the catalogue in order, the current one marked" \
  same "  French$tab$work/other.vld$tab$work/other.udr"$'\n'"* Small$tab$work/small.vld$tab$work/small.udr" "$out"
out=$(echo "the cat hullo ABC xiv R2D2 wrld" | "$verbalyn" list)
check "list takes the language's dictionaries and the options" same $'ABC\nwrld' "$out"
out=$(echo "the ABC xiv" | "$verbalyn" list --ignore-caps --no-ignore-roman)
check "the command line overrides the options" same "xiv" "$out"
out=$(echo "le chat" | "$verbalyn" list -d "$work/other.vld")
check "and -d the dictionary" same "" "$out"
printf '*zzyzx\n' | "$verbalyn" -a > /dev/null
check "words added go to the language's user dictionary" grep -q zzyzx small.udr
out=$("$verbalyn" suggest thr)
check "suggest follows the settings too" same "thr: the" "$out"

# Choosing the current language: letter case ignored, kept as typed, written at once.
"$verbalyn" languages --select FRENCH
check "--select" test $? -eq 0
check "writes Language as typed" grep -q '"Language"="FRENCH"' "$VERBALYN_HOME/registry/HKEY_CURRENT_USER.reg"
out=$(echo "le chat the" | "$verbalyn" list)
check "later checks use the chosen language" same "the" "$out"
out=$("$verbalyn" languages | grep '^\*')
check "which is marked" same "* French$tab$work/other.vld$tab$work/other.udr" "$out"
# A pipe that was running while the language was chosen does not undo the choice when it ends.
coproc pipe { "$verbalyn" -a; }
read -r banner <&"${pipe[0]}"
"$verbalyn" languages --select Small
exec {pipe[1]}>&-
wait
check "a pipe running meanwhile keeps the choice" grep -q '"Language"="Small"' "$VERBALYN_HOME/registry/HKEY_CURRENT_USER.reg"
"$verbalyn" languages --select FRENCH
"$verbalyn" languages --select Klingon 2> err.txt
check "an unknown language exits 2" test $? -eq 2
check "naming it" grep -q "no language 'Klingon'" err.txt
out=$("$verbalyn" languages | grep '^\*')
check "and changes nothing" same "* French$tab$work/other.vld$tab$work/other.udr" "$out"
# A choice that cannot be written is an error, and the old language stays current.
full_disk "$verbalyn" languages --select Small
check "a choice that cannot be saved exits 2" same 2 "$(cat rc.txt)"
check "saying so" grep -q "cannot save the choice of 'Small'" err.txt
out=$("$verbalyn" languages | grep '^\*')
check "the old language stays current" same "* French$tab$work/other.vld$tab$work/other.udr" "$out"
"$verbalyn" languages --frobnicate 2> /dev/null
check "a bad option exits 2" test $? -eq 2

# A language whose main dictionary does not fit its field, and the current one: left out and
# said so, not checked with English's dictionary; the current language falls to the first left.
long=$(printf '/d%.0s' {1..130})/x.vld
cat > "$VERBALYN_HOME/registry/HKEY_CURRENT_USER.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings]

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages]
"Language"="Deutsch"

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages\\de]
@="Deutsch"
"MainDictionary"="$long"

[HKEY_CURRENT_USER\\Software\\Quorvane\\Verbalyn\\Settings\\Languages\\fr]
@="French"
"MainDictionary"="$work/other.vld"
"UserDictionary"="$work/other.udr"
REG
out=$("$verbalyn" languages 2> err.txt | sed '/^$/,$d')
check "a language with too long a path is not listed" same "* French$tab$work/other.vld$tab$work/other.udr" "$out"
check "and said so" same "verbalyn: warning: the language 'de' is left out: its MainDictionary is longer than 259 units" "$(cat err.txt)"
out=$(echo "le chat the" | "$verbalyn" list)
check "checks use the first language left" same "the" "$out"

# The dictionaries beside the program (here $VERBALYN_DICTIONARY_DIR) after the catalogue, with
# their tags and names; -D and --list-dictionaries, as hunspell's -D, say the same.
mkdir dicts
cp other.vld dicts/french.vld
cp small.vld dicts/notes.vld
out=$(VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" languages | sed '1,/^$/d')
check "languages lists the dictionaries beside the program" same "Dictionaries in $work/dicts (verbalyn -d NAME):
  fr_FR$tab$work/dicts/french.vld$tab$VERBALYN_HOME/french.udr${tab}french fr_FR français francais francais7 francais8 francais-tex
  -$tab$work/dicts/notes.vld$tab-${tab}notes" "$out"
check "-D is languages" same "$(VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" languages)" \
  "$(VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" -D)"
check "--list-dictionaries too" same "$(VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" languages)" \
  "$(VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" --list-dictionaries)"
# Emacs's name for a dictionary, and the language's own user dictionary for words added.
printf '*chatte\n' | VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" -a -d francais > /dev/null
check "a word added with -d francais goes to french.udr" grep -q '^chatte' "$VERBALYN_HOME/french.udr"
out=$(echo "le chatte chien" | VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" list -d fr-FR)
check "which -d fr-FR reads" same "chien" "$out"
VERBALYN_DICTIONARY_DIR=$work/dicts "$verbalyn" list -d deutsch8 < /dev/null 2> err.txt
check "a language without a dictionary exits 2" test $? -eq 2
check "and the message lists what there is" same "verbalyn: no dictionary for the language de_DE ('deutsch8'); \
the dictionaries in $work/dicts are french (fr_FR), notes; the settings' languages are French (verbalyn languages lists them)" \
  "$(cat err.txt)"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
