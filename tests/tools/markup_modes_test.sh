#!/usr/bin/env bash
# End-to-end tests of the markup modes: `list` by option and by extension, the pipe's + and -,
# and `check` on an HTML file, on a small dictionary built here. usage: markup_modes_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
enter_scratch_folder

printf '%s\n' a and cat hat hello in is link see the this title world | "$verbalyn" dict build /dev/stdin \
  -o small.vld 2>/dev/null
d=(-d "$work/small.vld" -p "$work/user.udr")

# HTML: tags, attribute values other than alt and title, entities, comments and script, across
# lines, are not checked; text, alt and title are.
cat > page.html <<'HTML'
<p class="clss" style="colr:red">hello wrold&nbsp;&#233;</p><!-- a commment
that spans lnes --><img src="imgg.png" alt="a catt"><a href="x.html" title="the lnk">link</a>
<script>var clss =
  "nothng";</script>the hatt
HTML
cp page.html page.txt
out=$("$verbalyn" list "${d[@]}" -H page.txt)
check "list -H reports only the words of the text" same $'wrold\ncatt\nlnk\nhatt' "$out"
out=$("$verbalyn" list "${d[@]}" page.html)
check "a .html file is read as HTML" same $'wrold\ncatt\nlnk\nhatt' "$out"
out=$("$verbalyn" list "${d[@]}" --mode=text page.html | wc -l)
check "--mode=text checks all of it" test "$out" -gt 10

# TeX by extension: commands, keys, math and comments left out; text commands' arguments checked.
cat > paper.tex <<'TEX'
\sectoin{Hello} \label{sec:intrro} this is \emph{wrold}, see \cite[p.~3]{knutth}
and $\alpah + x$, \begin{equation}
  betta
\end{equation} the cat % a commment
TEX
out=$("$verbalyn" list "${d[@]}" paper.tex)
check "a .tex file is read as TeX" same "wrold" "$out"
out=$("$verbalyn" list "${d[@]}" --mode tex < paper.tex)
check "standard input in --mode tex" same "wrold" "$out"
out=$(printf 'the `cde` is [a lnk](http://exmple.com)\n```\ncde\n```\n' | "$verbalyn" list "${d[@]}" --mode markdown)
check "Markdown code and link targets are left out" same "lnk" "$out"
"$verbalyn" list "${d[@]}" --mode nroff page.html 2> err.txt
check "an unknown mode is refused" test $? -eq 2
check "saying which modes there are" grep -q 'text, html, tex or markdown' err.txt

# A line longer than a block is filtered in pieces, to its end.
{
  for _ in $(seq 20000); do printf '<b class="wrold">the</b> '; done
  printf 'hatt\n'
} > long.html
out=$("$verbalyn" list "${d[@]}" long.html)
check "a 500 KB line of HTML is filtered to its end" same "hatt" "$out"

# Pieces of a long line are cut after a space: no command is split and checked as two words, in
# list or in the pipe (a 700 KB line of TeX, whose 64 KB pieces would fall inside commands).
for _ in $(seq 30000); do printf '\\sectoin{hat} $\\alpah$ '; done > long.tex
printf 'hatt\n' >> long.tex
out=$("$verbalyn" list "${d[@]}" long.tex | sort | uniq -c | tr -s ' ')
check "a long line of TeX is listed without pieces of its commands" same " 1 hatt" "$out"
out=$({ printf '+\n^'; cat long.tex; } | "$verbalyn" -a "${d[@]}" | grep -v '^\*$' | sed -n '2,$p' | cut -d' ' -f1-2)
check "as the pipe answers it" same $'& hatt\n' "$out"$'\n'

# The pipe: + turns TeX on, - off again; offsets still count the ^ and the markup.
out=$(printf '^\\sectoin{the} $alpah$\n+\n^\\sectoin{the} $x\n^alpah$ wrold\n-\n^\\emph{wrold}\n' |
  "$verbalyn" -a "${d[@]}" | cut -d: -f1)
check "the pipe checks TeX between + and -" same $'@(#) International Ispell Version 3.1.20 (but really Verbalyn 0.1)
# sectoin 2
*
# alpah 16

*

& wrold 1 8

# emph 2
& wrold 1 7
' "$out"$'\n'
out=$(printf '^<b>wrold</b>\n+\n-\n^<i>wrold</i>\n' | "$verbalyn" -a -H "${d[@]}" | sed -n '2p;4p')
check "- goes back to the command line's mode" same $'& wrold 1 4: world\n& wrold 1 4: world' "$out"

# check: a misspelling inside a tag is not offered, one in the text is corrected, and the
# markup is written back as it was.
printf '<p class="wrold">hello wrold</p>\n<a href="x.html">the &nbsp; link</a>\n' > fix.html
cp fix.html original.html
out=$(printf '1\n' | "$verbalyn" check "${d[@]}" --suggestions fixed fix.html)
check "check offers the word of the text only" test "$(grep -c '^& ' <<<"$out")" -eq 1
check "showing its line as written" grep -q '^<p class="wrold">hello wrold</p>$' <<<"$out"
check "under which the word is marked" grep -q '^                       ^^^^^$' <<<"$out"
check "the correction is written, the tags intact" same \
  $'<p class="wrold">hello world</p>\n<a href="x.html">the &nbsp; link</a>' "$(cat fix.html)"
check "the old text is kept" cmp -s fix.html.bak original.html

echo "$passes passed, $failures failed"
test "$failures" -eq 0
