#!/usr/bin/env bash
# languages.sh [BUILD_DIR] [OUT_DIR]: for each language dictionary built (BUILD_DIR/bin/xx_YY.vld),
# how far `verbalyn -l` agrees with `hunspell -l` and Debian's hunspell dictionary of the same
# language on about 1 MB of real text of it (Debian's translated manual pages, the Debian
# Reference, the translated messages of installed programs). Prints a markdown table, also kept
# in OUT_DIR/languages.md; OUT_DIR/TAG.md lists each language's most frequent disagreements.
# The texts are kept in OUT_DIR/texts and made again only when missing. LANGUAGES="fr_FR de_DE"
# runs only those; TEXT_BYTES sets the text size (default 1000000).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
out=${2:-${TMPDIR:-/tmp}/verbalyn-languages}
mkdir -p "$out/texts" "$out/man"
bytes=${TEXT_BYTES:-1000000}
verbalyn=$build/bin/verbalyn

bash "$here/install_packages.sh" hunspell man-db groff-base \
  hunspell-fr hunspell-de-de hunspell-es hunspell-it hunspell-pt-br hunspell-pt-pt hunspell-nl \
  hunspell-da hunspell-sv hunspell-no hunspell-ca hunspell-en-gb \
  manpages-fr manpages-de manpages-es manpages-it manpages-pt-br manpages-nl manpages-da \
  manpages-sv manpages-nb \
  debian-reference-en debian-reference-fr debian-reference-de debian-reference-es \
  debian-reference-it debian-reference-pt debian-reference-pt-br

reference=/usr/share/debian-reference/debian-reference
# sources TAG: the texts of the language, as language_text.py takes them; man:LOCALE stands for
# that locale's manual pages rendered to plain text (man:en the untranslated ones).
sources() {
  case $1 in
    fr_FR) echo "$reference.fr.txt.gz man:fr" ;;
    de_DE) echo "$reference.de.txt.gz man:de" ;;
    es_ES) echo "$reference.es.txt.gz man:es" ;;
    it_IT) echo "$reference.it.txt.gz man:it" ;;
    pt_BR) echo "$reference.pt-br.txt.gz man:pt_BR" ;;
    pt_PT) echo "$reference.pt.txt.gz mo:pt" ;;
    nl_NL) echo "man:nl mo:nl" ;;
    da_DK) echo "man:da mo:da" ;;
    sv_SE) echo "man:sv mo:sv" ;;
    nb_NO) echo "man:nb mo:nb" ;;
    ca_ES) echo "mo:ca" ;;
    en_GB) echo "mo:en_GB $reference.en.txt.gz man:en" ;;
    *) echo "mo:${1%%_*}" ;;
  esac
}

describe() {
  local part described=()
  for part in "$@"; do
    case $part in
      man:*) described+=("man pages ${part#man:}") ;;
      mo:*) described+=("messages ${part#mo:}") ;;
      *) part=${part##*/debian-reference.} && described+=("Debian Reference ${part%%.*}") ;;
    esac
  done
  local IFS=+
  echo "${described[*]}"
}

# man_text LOCALE: the locale's manual pages as plain text (no hyphenation or justification,
# which would cut and stretch words), one file, made once.
man_text() {
  local locale=$1 file=$out/man/$1.txt pages=(/usr/share/man/$1)
  [[ $locale == en ]] && pages=(/usr/share/man/man[1-9])
  if [[ ! -s $file ]]; then
    rm -rf "$out/man/$locale.d" && mkdir -p "$out/man/$locale.d"
    find "${pages[@]}" -type f -name '*.gz' | sort |
      xargs -r -P 6 -I{} sh -c 'LC_ALL=C.UTF-8 MANWIDTH=100 man -l --nh --nj "$1" 2>/dev/null |
        col -bx > "$2/$(echo "$1" | tr / _).txt"' _ {} "$out/man/$locale.d"
    find "$out/man/$locale.d" -name '*.txt' -print0 | sort -z | xargs -0 cat > "$file"
    rm -rf "$out/man/$locale.d"
  fi
  echo "$file"
}

table=$out/languages.md
{
  echo "| language | text (MB) | tokens | verbalyn only | hunspell only | both |" \
    "beyond Latin-1 (V / H) | tokenisation (V / H) | compounds (V / H) | capitals (V / H) | other (V / H) |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
} > "$table"
cat "$table"

for vld in "$build"/bin/??_??.vld; do
  tag=$(basename "$vld" .vld)
  [[ -z ${LANGUAGES:-} || " $LANGUAGES " == *" $tag "* ]] || continue
  dictionary=/usr/share/hunspell/$tag
  [[ -f $dictionary.dic ]] || { echo "| $tag | no hunspell dictionary |" | tee -a "$table"; continue; }
  read -r -a parts <<< "$(sources "$tag")"
  text=$out/texts/$tag.txt
  if [[ ! -s $text ]]; then
    inputs=()
    for part in "${parts[@]}"; do
      if [[ $part == man:* ]]; then inputs+=("$(man_text "${part#man:}")"); else inputs+=("$part"); fi
    done
    python3 "$here/language_text.py" "$bytes" "$text" "${inputs[@]}"
  fi
  size=$(awk -v b="$(wc -c < "$text")" 'BEGIN { printf "%.2f", b / 1e6 }')
  home=$(mktemp -d)
  # A fresh home: no user dictionary and the first-run settings.
  VERBALYN_HOME=$home "$verbalyn" -l -d "$tag" --encoding utf-8 < "$text" > "$out/$tag.verbalyn" &
  hunspell -i UTF-8 -d "$dictionary" -l < "$text" > "$out/$tag.hunspell" 2> /dev/null
  wait $!
  rm -rf "$home"
  python3 "$here/language_agreement.py" "$tag" "$(describe "${parts[@]}") ($size)" "$text" \
    "$out/$tag.verbalyn" "$out/$tag.hunspell" "$dictionary" "$out/$tag.md" | tee -a "$table"
done
echo
echo "V / H: occurrences flagged by verbalyn only / by hunspell only, by kind. Details: $out/TAG.md"
