#!/usr/bin/env bash
# prepare_inputs.sh DIR: writes the inputs of the checking and suggestion benchmarks into DIR,
# installing the Debian packages they come from when missing:
#   prose.txt         several MB of English prose in ISO 8859-1 (Python's documentation sources
#                     and the Debian Reference, without markup)
#   misspellings.txt  codespell's list of common misspellings ("wrong->right, ...")
set -euo pipefail
dir=$1
mkdir -p "$dir"

packages=(python3-doc debian-reference-en codespell)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ ! -s "$dir/prose.txt" ]]; then
  python3 - "$dir/prose.txt" <<'PYTHON'
import glob, html.parser, os, sys

class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.parts, self.skip = [], 0
    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip -= 1
        elif tag in ("p", "div", "li", "h1", "h2", "h3", "pre", "tr"):
            self.parts.append("\n")
    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)

# The same documentation is reachable through several package folders: read each file once.
sources = set()
for area in ("tutorial", "howto", "faq", "reference", "whatsnew"):
    for path in glob.glob(f"/usr/share/doc/python3*/html/_sources/{area}/**/*.rst.txt", recursive=True):
        sources.add(os.path.realpath(path))
texts = [open(path, encoding="utf-8", errors="replace").read() for path in sorted(sources)]
# The chapters; index.en.html repeats them all on one page.
for path in sorted(glob.glob("/usr/share/debian-reference/*.en.html")):
    if os.path.basename(path) == "index.en.html":
        continue
    parser = Text()
    parser.feed(open(path, encoding="utf-8", errors="replace").read())
    texts.append("".join(parser.parts))
prose = "\n".join(texts).replace("\0", " ")
with open(sys.argv[1], "wb") as out:
    out.write(prose.encode("iso-8859-1", errors="replace"))
PYTHON
fi

codespell=$(dpkg -L codespell | grep -m1 '/codespell_lib/data/dictionary.txt$')
cp "$codespell" "$dir/misspellings.txt"
