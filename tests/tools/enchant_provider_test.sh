#!/usr/bin/env bash
# The Enchant provider end to end, through Enchant's own tools: the module is installed with
# tools/enchant/install_provider.sh and Enchant lists it, checks with it, suggests through it and
# adds to our user dictionary. Enchant 2.3 loads providers only from its own directory, so the
# test runs in a mount namespace of its own (unshare) where a private folder, holding Enchant's
# providers and ours, is mounted over that directory; the system's directory is never written.
# usage: enchant_provider_test.sh MODULE VERBALYN_BINARY PROVIDER_DIR INSTALL_SCRIPT
set -u
source "$(dirname "$0")/checks.sh"
module=$(realpath "$1")
verbalyn=$(realpath "$2")
provider_dir=$3
install=$(realpath "$4")

if [[ -z "${VERBALYN_IN_NAMESPACE:-}" ]]; then
  if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "SKIPPED: no user and mount namespaces here (unshare), so Enchant's provider directory cannot be"
    echo "replaced for the test; this test never installs into the system's directory."
    exit 77
  fi
  VERBALYN_IN_NAMESPACE=1 exec unshare --user --map-root-user --mount bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A sanitizer build's module needs the sanitizer runtimes loaded before Enchant's programs start.
if [[ -n "${VERBALYN_TEST_PRELOAD:-}" ]]; then
  enchant-2() { LD_PRELOAD=$VERBALYN_TEST_PRELOAD command enchant-2 "$@"; }
  enchant-lsmod-2() { LD_PRELOAD=$VERBALYN_TEST_PRELOAD command enchant-lsmod-2 "$@"; }
fi

mkdir modules config home dicts
cp "$provider_dir"/*.so modules/ 2>/dev/null # Enchant's own providers stay available
mount --bind "$work/modules" "$provider_dir" || { echo "FAILED: cannot mount over $provider_dir"; exit 1; }
export ENCHANT_CONFIG_DIR=$work/config VERBALYN_HOME=$work/home
bash "$install" "$module" "$provider_dir" > install.txt
check "the set-up installs the module" test -f "$provider_dir/enchant_verbalyn.so"
check "and puts verbalyn first in the test's own ordering file" grep -qx 'en_US:verbalyn.*' config/enchant.ordering
check "for every language" grep -qx '\*:verbalyn.*' config/enchant.ordering

# The default set-up: english.vld beside the verbalyn program.
if [[ -f "$(dirname "$verbalyn")/english.vld" ]]; then
  check "the default dictionary is offered as en_US" grep -qx 'en_US (verbalyn)' <(enchant-lsmod-2 -list-dicts)
  line="Teh samples arrived on Wednesday in good condtion."
  check "and checks as the verbalyn command does" \
    same "$(echo "$line" | "$verbalyn" list)" "$(echo "$line" | enchant-2 -l -d en_US)"
fi

# Known answers: small dictionaries of our own.
printf '%s\n' the cat sat on mat hello world $'caf\xc3\xa9' a lot allot | "$verbalyn" dict build /dev/stdin \
  -o dicts/english.vld 2>/dev/null
printf '%s\n' le chat bonjour | "$verbalyn" dict build /dev/stdin -o dicts/french.vld 2>/dev/null
cp dicts/french.vld dicts/de-DE.vld
cp dicts/french.vld dicts/fr_FR.vld # french.vld already gives fr_FR
cp dicts/french.vld dicts/notes.vld # no language
export VERBALYN_DICTIONARY_DIR=$work/dicts

out=$(enchant-lsmod-2)
check "Enchant lists the provider" grep -qx 'verbalyn (Verbalyn Provider)' <<<"$out"
out=$(enchant-lsmod-2 -list-dicts | grep verbalyn)
check "and its dictionaries, with tags from their names" same $'de_DE (verbalyn)\nen_US (verbalyn)\nfr_FR (verbalyn)' "$out"
check "a bare language finds its dictionary" grep -qx 'en (verbalyn)' <(enchant-lsmod-2 -lang en)

out=$(echo "teh cat sat on teh mta, wrld hello" | enchant-2 -l -d en_US)
check "-l lists the misspellings of a line" same $'teh\nteh\nmta\nwrld' "$out"
out=$(echo "le chat bonjor" | enchant-2 -l -d fr_FR)
check "each language with its own dictionary" same "bonjor" "$out"

expected=$("$verbalyn" suggest -d dicts/english.vld teh wrld alot | sed 's/^\([^:]*\): /\1: /')
out=$(printf '%s\n' teh wrld alot | enchant-2 -a -d en_US | grep '^&' | sed 's/^& \([^ ]*\) [0-9]* [0-9]*:/\1:/')
check "suggestions are ours, in our order" same "$expected" "$out"
out=$(printf 'caf\xc3\xa9 cafe\xcc\x81 \xc5\x81\xc3\xb3d\xc5\xba\n' | enchant-2 -a -d en_US | sed -n '2,4p')
check "ISO 8859-1 letters arrive as such; a word beyond ISO 8859-1 is misspelled without suggestions" \
  same $'*\n# cafe\xcc\x81 5\n# \xc5\x81\xc3\xb3d\xc5\xba 11' "$out"

# A word added to the personal dictionary goes into the language's user dictionary file.
out=$(printf '*wrld\n@mta\nwrld mta\n' | enchant-2 -a -d en_US | sed -n '2,3p')
check "added and session words are accepted at once" same $'*\n*' "$out"
check "the added word is in english.udr" grep -q '^wrld' home/english.udr
check "the session word is not" test "$(grep -c mta home/english.udr)" = 0
rm -f config/en_US.dic config/en_US.exc # Enchant's own list of added words
out=$(echo "wrld mta" | enchant-2 -l -d en_US)
check "afterwards our user dictionary accepts the word, the session's word is gone" same "mta" "$out"
out=$(echo "wrld mta" | "$verbalyn" list -d dicts/english.vld)
check "and so does the verbalyn command" same "mta" "$out"

# One user dictionary per language, whoever adds to it: a word added for fr_FR through Enchant
# is in french.udr, where `verbalyn -d fr` (and Emacs's "francais") reads it.
out=$(printf '*chatte\n' | enchant-2 -a -d fr_FR | sed -n 2p)
check "a word added for fr_FR" same "" "$out"
check "goes to french.udr" grep -q '^chatte' home/french.udr
rm -f config/fr_FR.dic
out=$(echo "le chatte chat bonjor" | "$verbalyn" list -d fr)
check "where verbalyn -d fr finds it" same "bonjor" "$out"
out=$(printf '^chatte bonjor\n' | "$verbalyn" -a -d francais | sed -n 2,3p)
check "and the pipe with Emacs's name" same $'*\n& bonjor 1 8: bonjour' "$out"
check "Enchant takes a name as the command does" grep -qx 'francais (verbalyn)' <(enchant-lsmod-2 -lang francais)

# A language of the settings' catalogue that the set-up has no dictionary for is offered too,
# with the dictionaries the catalogue names.
printf '%s\n' ciao gatto | "$verbalyn" dict build /dev/stdin -o "$work/italiano.vld" 2>/dev/null
"$verbalyn" languages > /dev/null # the catalogue exists from here on
cat >> home/registry/HKEY_CURRENT_USER.reg <<REG

[HKEY_CURRENT_USER\Software\Quorvane\Verbalyn\Settings\Languages\Italiano]
@="Italiano"
"MainDictionary"="$work/italiano.vld"
"UserDictionary"="$work/italiano.udr"
REG
check "a catalogue language is offered under its tag" grep -qx 'it_IT (verbalyn)' <(enchant-lsmod-2 -list-dicts)
out=$(echo "ciao gato" | enchant-2 -l -d it_IT)
check "with its own dictionary" same "gato" "$out"

echo "$passes passed, $failures failed"
test "$failures" -eq 0
