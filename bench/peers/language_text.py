#!/usr/bin/env python3
# language_text.py BYTES OUT SOURCE...: about BYTES of words-only text from the sources, cut at
# line boundaries, in equal shares (a short source's remainder goes to the others). A SOURCE is
# a plain text file, a .gz of one, or "mo:LOCALE" for the translated messages of the installed
# programs (/usr/share/locale/LOCALE/LC_MESSAGES/*.mo). Command-line options, paths, addresses,
# format directives and markup-like tokens are dropped, so both checkers are judged on words.
import gettext
import glob
import gzip
import re
import sys

NOT_WORDS = re.compile(r"[/\\@_=$%{}|~<>]|://")
OPENING = re.compile(r"^[^\w-]+")  # quotes and brackets before an option: «-i», [-f]
MNEMONIC = re.compile(r"(?<!\w)[_&](?=\w)")


def clean(line):
    """The line's whitespace-separated tokens that can be words, or "" when none are."""
    stripped = line.strip()
    if stripped.startswith(("$ ", "# ")):
        return ""  # a shell prompt: a command, not prose
    kept = [t for t in stripped.split()
            if not OPENING.sub("", t).startswith("-") and not NOT_WORDS.search(t)]
    return " ".join(kept)


def messages(locale):
    """The translations of the installed programs' messages, once each."""
    seen = set()
    for path in sorted(glob.glob(f"/usr/share/locale/{locale}/LC_MESSAGES/*.mo")):
        try:
            with open(path, "rb") as handle:
                catalog = gettext.GNUTranslations(handle)._catalog
        except Exception:  # a damaged or foreign catalog: skip it
            continue
        for key, text in catalog.items():
            if key == "" or (isinstance(key, tuple) and key[0] == ""):
                continue  # the catalog's header
            for line in MNEMONIC.sub("", text).splitlines():
                if line not in seen:
                    seen.add(line)
                    yield line


def source_lines(source):
    if source.startswith("mo:"):
        yield from messages(source[3:])
        return
    opener = gzip.open if source.endswith(".gz") else open
    with opener(source, "rt", encoding="utf-8", errors="replace") as handle:
        yield from handle


def cleaned(source, limit):
    """Cleaned lines of the source, up to about limit bytes (whole lines)."""
    lines, size = [], 0
    for line in source_lines(source):
        text = clean(line)
        if not text:
            continue
        length = len(text.encode("utf-8")) + 1
        if size + length > limit:
            break
        lines.append(text)
        size += length
    return lines, size


def main():
    target, out, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    # A source's full cleaned size bounds its share; what the small ones lack, the others give.
    available = {s: cleaned(s, target)[1] for s in sources}
    shares, left = {}, target
    for index, source in enumerate(sorted(sources, key=lambda s: available[s])):
        fair = left // (len(sources) - index)
        shares[source] = min(available[source], fair)
        left -= shares[source]
    with open(out, "w", encoding="utf-8") as handle:
        for source in sources:
            lines, _ = cleaned(source, shares[source])
            handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
