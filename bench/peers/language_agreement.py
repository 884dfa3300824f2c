#!/usr/bin/env python3
# language_agreement.py TAG SOURCE TEXT VERBALYN_FLAGGED HUNSPELL_FLAGGED HUNSPELL_DICT DETAIL:
# compares the words the two checkers flagged in TEXT (one a line each, as -l prints them) as
# multisets, sorts each disagreement into a kind, prints one markdown table row and writes the
# most frequent disagreements to DETAIL.
#
# Kinds, tried in this order for each flagged occurrence the other checker did not flag:
#   latin1     the word has a letter beyond ISO 8859-1 (itself or as the dictionary spells it,
#              by the .aff's ICONV: Dutch ij is stored as the ligature), or is a piece of such a
#              text word cut there
#   tokens     the word holds an apostrophe, hyphen, dot or digit, or is a piece of a text word
#              cut at one of them or a colon, or a piece of a word the other checker flagged whole
#              (the two split words differently: "following." / "following"), or a single letter (the two
#              differ on whether a lone letter is a word)
#   compounds  flagged by verbalyn only and made of two words hunspell accepts (hunspell
#              accepted the whole by compounding), or of 9 letters or more where the .aff compounds
#   capitals   flagged by hunspell only, with capitals after the first letter (verbalyn ignores
#              words in capitals by default; "FILer", "LaTeX")
#   other      the rest: the dictionaries differ
import collections
import re
import subprocess
import sys

LATIN1_LETTER = "A-Za-z\u00aa\u00b5\u00ba\u00c0-\u00d6\u00d8-\u00f6\u00f8-\u00ff"
LATIN1_RUN = re.compile(f"[{LATIN1_LETTER}]+")
APOSTROPHES_AND_HYPHENS = "-'\u2019\u02bc\u2010\u2011"
TOKEN_MARKS = re.compile(rf"[{APOSTROPHES_AND_HYPHENS}.:\d]")
WORD = re.compile(rf"[^\W\d_]+(?:[{APOSTROPHES_AND_HYPHENS}][^\W\d_]+)*")
EDGE_PUNCTUATION = re.compile(r"^[^\w-]+|[^\w-]+$")  # a hyphen at an edge stays: "Kopier-"
KINDS = ("latin1", "tokens", "compounds", "capitals", "other")


def beyond_latin1(word, conversions=()):
    """Whether the word, or its dictionary spelling (by the .aff's ICONV), leaves ISO 8859-1."""
    for source, target in conversions:
        word = word.replace(source, target)
    return any(ord(c) > 0xFF and not c.isspace() and c not in APOSTROPHES_AND_HYPHENS for c in word)


def pieces(text):
    """How often each Latin-1 letter run occurs as a piece of a longer text word, by what cut it:
    a letter beyond Latin-1 (latin1) or an apostrophe, hyphen, dot or digit (tokens)."""
    found = {"latin1": collections.Counter(), "tokens": collections.Counter()}
    for chunk in text.split():
        core = EDGE_PUNCTUATION.sub("", chunk)
        if not core or LATIN1_RUN.fullmatch(core):
            continue
        found["latin1" if beyond_latin1(core) else "tokens"].update(LATIN1_RUN.findall(core))
    return found


def splits(word):
    """Ways to read the word as two words: (first, second) with common linking letters."""
    for cut in range(3, len(word) - 2):
        first, second = word[:cut], word[cut:]
        for head in {first, first[:-1] if first[-1:] in "se" else first}:
            for tail in {second, second.capitalize(), second.lower()}:
                if len(head) >= 3 and len(tail) >= 3:
                    yield head, tail


def affix_file(dictionary):
    with open(dictionary + ".aff", encoding="utf-8", errors="replace") as handle:
        lines = [line.split() for line in handle]
    conversions = sorted((tuple(f[1:3]) for f in lines if len(f) >= 3 and f[0] == "ICONV"),
                         key=lambda pair: -len(pair[0]))
    compounding = any(f and f[0].startswith("COMPOUND") for f in lines)
    return conversions, compounding


def accepted_by_hunspell(words, dictionary):
    words = sorted(set(words))
    if not words:
        return set()
    run = subprocess.run(["hunspell", "-i", "UTF-8", "-d", dictionary, "-l"],
                         input="\n".join(words) + "\n", capture_output=True, text=True)
    return set(words) - set(run.stdout.split("\n"))


def read_flagged(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        return collections.Counter(line.rstrip("\n") for line in handle if line.strip())


def main():
    tag, source, text_path, verbalyn_path, hunspell_path, dictionary, detail = sys.argv[1:8]
    with open(text_path, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    tokens = len(WORD.findall(text))
    verbalyn, hunspell = read_flagged(verbalyn_path), read_flagged(hunspell_path)
    both = verbalyn & hunspell
    only = {"verbalyn": verbalyn - hunspell, "hunspell": hunspell - verbalyn}
    cut = pieces(text)
    conversions, compounding = affix_file(dictionary)
    # A word one checker flagged whole that the other flagged as pieces: "following." / "following"
    for side, other in (("verbalyn", "hunspell"), ("hunspell", "verbalyn")):
        for word, count in only[other].items():
            if not LATIN1_RUN.fullmatch(word):
                for run in LATIN1_RUN.findall(word):
                    cut["tokens"][run] += count

    candidates = [w for w in only["verbalyn"] if len(w) >= 6 and not TOKEN_MARKS.search(w)
                  and not beyond_latin1(w)]
    good = accepted_by_hunspell((p for w in candidates for s in splits(w) for p in s), dictionary)
    # Two accepted words, or, where the language compounds, simply a long word.
    compounds = {w for w in candidates if any(a in good and b in good for a, b in splits(w))
                 or (compounding and len(w) >= 9)}

    counts = {side: collections.Counter() for side in only}
    kind_of = {side: {} for side in only}
    for side, words in only.items():
        for word, count in words.items():
            split = collections.Counter()
            left = count
            for kind in ("latin1", "tokens"):
                whole = kind == "latin1" and beyond_latin1(word, conversions) or (
                    kind == "tokens" and (TOKEN_MARKS.search(word) or len(word) == 1))
                take = left if whole else min(left, cut[kind][word])
                split[kind] += take
                left -= take
            if side == "verbalyn" and word in compounds:
                split["compounds"] += left
            elif side == "hunspell" and any(c.isupper() for c in word[1:]):
                split["capitals"] += left
            else:
                split["other"] += left
            counts[side].update(split)
            kind_of[side][word] = max(split, key=split.get)

    def cell(kind):
        v, h = counts["verbalyn"][kind], counts["hunspell"][kind]
        return f"{v} / {h}"

    print(f"| {tag} | {source} | {tokens} | {sum(only['verbalyn'].values())} | "
          f"{sum(only['hunspell'].values())} | {sum(both.values())} | "
          + " | ".join(cell(k) for k in KINDS) + " |")

    with open(detail, "w", encoding="utf-8") as out:
        out.write(f"# {tag}: {source}\n\n")
        for side in only:
            out.write(f"## flagged by {side} only (top 20 of {len(only[side])} words, "
                      f"{sum(only[side].values())} occurrences)\n\n| count | word | kind |\n|---|---|---|\n")
            for word, count in only[side].most_common(20):
                out.write(f"| {count} | `{word}` | {kind_of[side][word]} |\n")
            out.write("\n")
        for side in only:
            out.write(f"## flagged by {side} only, kind other (top 20)\n\n")
            others = [(c, w) for w, c in only[side].items() if kind_of[side][w] == "other"]
            out.write(", ".join(f"`{w}` {c}" for c, w in sorted(others, key=lambda x: (-x[0], x[1]))[:20]))
            out.write("\n\n")


if __name__ == "__main__":
    main()
