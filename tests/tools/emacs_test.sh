#!/usr/bin/env bash
# Emacs (Debian's emacs-nox) uses verbalyn as its ispell program: ispell-buffer through the pipe,
# flyspell through the pipe and through -l, on a text with known misspellings, Latin-1 letters
# among them; and ispell-buffer in latex-mode (which turns the pipe's TeX mode on) and in
# html-mode. usage: emacs_test.sh VERBALYN_BINARY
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
file=text.txt
# run NAME DICTIONARY WAYS...: Emacs checks $file; every way must report exactly the words of $misspelled.
run() {
  local name=$1 dictionary=$2
  shift 2
  VERBALYN=$verbalyn VERBALYN_TEST_DICTIONARY=$dictionary timeout 120 emacs --batch -Q \
    -l "$here/emacs_spelling.el" -f verbalyn-test-run "$work/$file" > "$work/reported.txt" 2> "$work/emacs.err"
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

# LaTeX: the command \sectoin, the key sec:intrro, the math and the comment are no words to check;
# the text and the arguments of \section and \emph are.
cat > "$work/paper.tex" <<'TEX'
\documentclass{article}
\begin{document}
\sectoin{Teh start}\label{sec:intrro}
A quick \emph{brwn} fox, $\alpah + \betaa$ and \(gamaa\).
\begin{equation}
  deltaa = 1
\end{equation}
See \ref{sec:intrro} in the wrlld. % a commment
\end{document}
TEX
file=paper.tex
misspelled=(Teh brwn wrlld)
run "latex-mode" "" ispell-buffer

cat > "$work/page.html" <<'HTML'
<html><head><title>Teh page</title></head>
<body><p class="clss">A quick <b>brwn</b> fox&nbsp;met a <i>wrlld</i>.</p>
<!-- a commment --><img src="imgg.png" alt="a picture">
</body></html>
HTML
file=page.html
misspelled=(Teh brwn wrlld)
run "html-mode" "" ispell-buffer
echo "$passes passed, $failures failed"
test "$failures" -eq 0
