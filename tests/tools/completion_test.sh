#!/usr/bin/env bash
# The bash completion (tools/completion/verbalyn.bash), called as bash calls it: the commands,
# every option the usage texts name in the context that takes it, the values of --mode,
# --suggestions and --encoding (also after '='), the names `verbalyn -D` gives for -d, and files
# where a command takes them. usage: completion_test.sh VERBALYN_BINARY COMPLETION_SCRIPT
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
completion=$(realpath "$2")
enter_scratch_folder
printf 'le\nchat\n' | "$verbalyn" dict build /dev/stdin -o "$work/french.vld" 2>/dev/null
cp french.vld notes.vld
export VERBALYN_DICTIONARY_DIR=$work
touch letter.txt

source "$completion"
# offered WORD...: what completing the last word of `verbalyn WORD...` offers, one a line, sorted.
offered() {
  COMP_WORDS=("$verbalyn" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _verbalyn
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
lines() { printf '%s\n' "$@" | sort; }

check "the commands" same "$(lines check device dict languages list pipe suggest)" "$(offered "")"
check "dict's commands" same "$(lines build import info list verify)" "$(offered dict "")"
check "--mode's values" same "$(lines html markdown tex text)" "$(offered list --mode "")"
check "--mode='s values, as bash splits the word" same "$(lines html)" "$(offered list --mode = h)"
check "--mode= with nothing after it" same "$(lines html markdown tex text)" "$(offered --mode =)"
check "--suggestions' values" same "$(lines fixed ranked)" "$(offered suggest --suggestions "")"
check "--encoding's values" same "$(lines latin1 utf-8)" "$(offered --encoding "")"
check "-i's values" same "$(lines latin1 utf-8)" "$(offered list -i "")"
check "-d offers the names verbalyn -D lists" same "$(lines fr_FR francais francais-tex francais7 francais8 français french)" \
  "$(offered -d fr)"
check "and a dictionary of no language by its name" same notes "$(offered list -d no)"
check "-d with a path completes files" same "$work/notes.vld" "$(offered -d "$work/no")"
check "list completes files" same letter.txt "$(offered -d french list let)"
check "an option's value is no command" same list "$(offered -d list lis)"
check "suggest takes words, not files" same "" "$(offered suggest let)"

# Every option of the usage texts, where it belongs.
all=$( (offered -; offered list -; offered check -; offered languages -; offered device -
  for command in build import list verify; do offered dict "$command" -; done) | sort -u)
usage=$("$verbalyn" --help; "$verbalyn" dict 2>&1; "$verbalyn" check 2>&1; "$verbalyn" device x 2>&1)
mapfile -t options < <(grep -oE '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' <<<"$usage" | sed 's/^[^-]*//' |
  grep -v -- '-$' | sort -u)
check "the usage names options" test "${#options[@]}" -gt 20
for option in "${options[@]}"; do
  check "the completion offers $option" grep -qx -- "$option" <<<"$all"
done
check "and the --no- forms" grep -qx -- --no-ignore-roman <<<"$all"
check "device's options only where device takes them" same "$(lines --data)" "$(offered device --d)"

echo "$passes passed, $failures failed"
((failures == 0))
