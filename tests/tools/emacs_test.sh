#!/usr/bin/env bash
# Emacs (Debian's emacs-nox) uses verbalyn as its ispell program: ispell-buffer through the pipe,
# flyspell through the pipe and through -l, on a text with known misspellings, Latin-1 letters
# among them. usage: emacs_test.sh VERBALYN_BINARY
set -u
verbalyn=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v emacs >/dev/null; then
  echo "emacs is not installed (scripts/setup.sh installs emacs-nox)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VERBALYN_HOME=$work/home
export LANG=C.UTF-8
printf 'Teh quick brwn fox met a fianc\xc3\xa9e in a caf\xc3\xa9 in Z\xc3\xbcrich.\nHer cr\xc3\xa8mme br\xc3\xbbl\xc3\xa9e was wrlld famous, and so on.\n' > "$work/text.txt"

misspelled=(Teh brwn "$(printf 'br\xc3\xbbl\xc3\xa9e')" "$(printf 'cr\xc3\xa8mme')" wrlld)
failures=0
passes=0
# run NAME DICTIONARY WAYS...: Emacs checks the text; every way must report exactly the misspelled words.
run() {
  local name=$1 dictionary=$2
  shift 2
  VERBALYN=$verbalyn VERBALYN_TEST_DICTIONARY=$dictionary timeout 120 emacs --batch -Q \
    -l "$here/emacs_spelling.el" -f verbalyn-test-run "$work/text.txt" > "$work/reported.txt" 2> "$work/emacs.err"
  local status=$?
  local expected actual
  expected=$(for how in "$@"; do for word in "${misspelled[@]}"; do echo "$how: $word"; done; done | LC_ALL=C sort)
  actual=$(LC_ALL=C sort "$work/reported.txt")
  if [[ $status -ne 0 || "$expected" != "$actual" ]]; then
    echo "FAILED: $name (Emacs exited $status). Reported:"
    cat "$work/reported.txt"
    echo "expected:"
    echo "$expected"
    echo "Emacs said:"
    tail -20 "$work/emacs.err"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
run "Emacs's default dictionary entry" "" ispell-buffer
run "a dictionary entry with ISO 8859-1 letters" english ispell-buffer flyspell-small flyspell-large
echo "$passes passed, $failures failed"
test "$failures" -eq 0
