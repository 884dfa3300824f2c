#!/usr/bin/env bash
# prepare.sh DATA_DIR: installs the peer spell checkers and the benchmark inputs from Debian's
# packages, then makes in DATA_DIR:
#   prose.txt        about 10 MB of English prose (Debian Reference, the Python documentation)
#   pairs.txt        real misspellings with their corrections (codespell), "wrong<TAB>right",
#                    kept where the correction is a word of the list and the misspelling is not
#   pairs1000.txt    the first 1,000 of them, for timing
#   words.txt        the word list our English dictionary is built from
#   same/en_SAME.dic, .aff   a hunspell dictionary of exactly that list (no affixes)
#   same/en_SAME.rws         an aspell dictionary of exactly that list
set -euo pipefail
data=${1:?usage: prepare.sh DATA_DIR}
mkdir -p "$data/same"

bash "$(dirname "$0")/install_packages.sh" hunspell hunspell-en-us aspell aspell-en nuspell codespell \
  debian-reference-en python3-doc libhunspell-dev libaspell-dev wamerican time

list=/usr/share/dict/american-english
cp "$list" "$data/words.txt"

if [[ ! -s "$data/prose.txt" ]]; then
  {
    zcat /usr/share/debian-reference/debian-reference.en.txt.gz
    # The Python documentation's sources: reStructuredText, mostly prose; markup lines dropped.
    find /usr/share/doc/python3*/html/_sources -name '*.txt' -print0 2>/dev/null | sort -z |
      xargs -0 cat | grep -vE '^\s*(\.\. |:|>>>|\.\.\.|[=~^*#-]{3,}$)'
  } > "$data/prose-all.txt" || true
  head -c 10000000 "$data/prose-all.txt" > "$data/prose.txt"
  rm -f "$data/prose-all.txt"
fi

if [[ ! -s "$data/pairs.txt" ]]; then
  codespell_dictionary=$(dpkg -L codespell | grep '/data/dictionary.txt$' | head -n 1)
  # Single lower-case words on both sides, the first correction only.
  sed -E 's/\r$//' "$codespell_dictionary" |
    awk -F'->' '$1 ~ /^[a-z]+$/ { split($2, c, ","); if (c[1] ~ /^[a-z]+$/) print $1 "\t" c[1] }' |
    awk -F'\t' -v list="$list" 'BEGIN { while ((getline w < list) > 0) held[w] = 1 }
         !($1 in held) && ($2 in held)' > "$data/pairs.txt"
  head -n 1000 "$data/pairs.txt" > "$data/pairs1000.txt"
fi

if [[ ! -s "$data/same/en_SAME.dic" ]]; then
  { wc -l < "$list"; cat "$list"; } > "$data/same/en_SAME.dic"
  printf 'SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'"'"'\nWORDCHARS '"'"'\n' \
    > "$data/same/en_SAME.aff"
fi
if [[ ! -s "$data/same/en_SAME.rws" ]]; then
  aspell --lang=en --encoding=utf-8 create master "$data/same/en_SAME.rws" < "$list"
fi
echo "prepare: $(wc -c < "$data/prose.txt") bytes of prose, $(wc -l < "$data/pairs.txt") pairs"
