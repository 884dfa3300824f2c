#!/usr/bin/env bash
# End-to-end tests of `verbalyn check FILE`: the phone's correction run over a file, answered from
# standard input, and once at a real terminal (a tmux pane) where each key is read as typed.
# usage: check_command_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
work=$(mktemp -d)
session="verbalyn-check-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export VERBALYN_HOME=$work/home

printf '%s\n' a again bat cat hat hello lot mat rat see the world | "$verbalyn" dict build /dev/stdin -o small.vld \
  2>/dev/null
d=(-d "$work/small.vld" -p "$work/user.udr")

# Corrections are written back, the old text kept beside; characters outside ISO 8859-1 stay as
# they are and split no word into a misspelling.
printf 'hello wrold again\n\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 alot\xe2\x82\xacthe\n' > text.txt
cp text.txt original.txt
out=$(printf '1\n2\n' | "$verbalyn" check "${d[@]}" --suggestions fixed text.txt)
check "check exits 0" test $? -eq 0
check "the chosen suggestions replace the words" same \
  $'hello world again\n\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 a lot\xe2\x82\xacthe' "$(cat text.txt)"
check "the old text is kept as FILE.bak" cmp -s text.txt.bak original.txt
check "the menu shows the word in its line" grep -q '^hello wrold again$' <<<"$out"
check "the word is marked under its line" grep -q '^      \^\^\^\^\^$' <<<"$out"
check "suggestions and commands have one key each" grep -q '^1) world$' <<<"$out"
check "the line is shown with its Cyrillic" grep -q $'^\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 alot' <<<"$out"
check "the end is reported" grep -q 'Spell Checker completed checking the document.' <<<"$out"

# Nothing changed: the file is left alone, no backup made.
printf 'hello xqzv\n' > same.txt
out=$(printf 'i\n' | "$verbalyn" check "${d[@]}" same.txt)
check "an ignored word changes nothing" same 'hello xqzv' "$(cat same.txt)"
check "no backup without a change" test ! -e same.txt.bak
check "no suggestions are shown as such" grep -q '<No Suggestions>' <<<"$out"

# Add to Dictionary reaches the user dictionary file; a key outside the menu asks again.
printf 'xqzv\n' > add.txt
printf 'za\n' | "$verbalyn" check "${d[@]}" add.txt > /dev/null
check "added word is in the user dictionary" grep -q $'^xqzv\r\\?$' user.udr
out=$(printf 'xqzv\n' | "$verbalyn" check "${d[@]}" add.txt)
check "an added word is not reported again" test "$(grep -c '^& ' <<<"$out")" -eq 0

# The end of the input cancels: what was corrected so far is kept.
printf 'wrold zat wrold\n' > cancel.txt
printf '1\n' | "$verbalyn" check "${d[@]}" cancel.txt > /dev/null
check "input ending cancels, corrections kept" same 'world zat wrold' "$(cat cancel.txt)"

# The rewritten file keeps its permission bits, and its backup gets them too: a file that only
# its owner may read leaves no backup that anyone may read. A symbolic link stays one, and the
# file it names gets the corrections.
printf 'hello wrold\n' > private.txt
chmod 0600 private.txt
printf '1\n' | "$verbalyn" check "${d[@]}" private.txt > /dev/null
check "the corrected file keeps its bits" same "600 600" "$(stat -c %a private.txt private.txt.bak | xargs)"
mkdir -p texts
printf 'hello wrold\n' > texts/linked.txt
ln -s texts/linked.txt link.txt
printf '1\n' | "$verbalyn" check "${d[@]}" link.txt > /dev/null
check "a link to the file stays a link" test -L link.txt
check "and the file it names is corrected" same 'hello world' "$(cat texts/linked.txt)"
check "the backup holds the old text" same 'hello wrold' "$(cat link.txt.bak)"

# Files the check refuses.
printf 'caf\xe9\n' > latin1.txt
"$verbalyn" check "${d[@]}" latin1.txt < /dev/null 2> err.txt
check "a file that is not UTF-8 is refused" test $? -eq 2
check "... and left alone" same $'caf\xe9' "$(cat latin1.txt)"
"$verbalyn" check "${d[@]}" missing.txt < /dev/null 2> /dev/null
check "a missing file is an error" test $? -eq 2

# At a terminal: single keys, no Enter, the question answered with y.
if command -v tmux > /dev/null; then
  printf 'see wrold\nzat\n' > tty.txt
  tmux new-session -d -s "$session" -x 100 -y 40 \
    "'$verbalyn' check -d '$work/small.vld' -p '$work/user.udr' '$work/tty.txt'; echo \"exit=\$?\" > '$work/tty.done'; sleep 30"
  wait_for() { # wait_for TEXT: until the pane shows it, at most 10 s
    for _ in $(seq 100); do
      tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
      sleep 0.1
    done
    return 1
  }
  check "the terminal shows the first menu" wait_for '& wrold'
  tmux send-keys -t "$session" 1
  check "the terminal shows the second menu" wait_for '& zat'
  tmux send-keys -t "$session" m
  check "the second menu holds the commands" wait_for 'I) Ignore All'
  tmux send-keys -t "$session" I
  for _ in $(seq 100); do [ -e tty.done ] && break; sleep 0.1; done
  check "the terminal run ends" same 'exit=0' "$(cat tty.done 2>/dev/null)"
  check "the terminal run corrected the file" same $'see world\nzat' "$(cat tty.txt)"
else
  echo "tmux missing: terminal case skipped"
fi

echo "$passes passed, $failures failed"
test "$failures" -eq 0
