// The dictionary compiler's reader of hunspell dictionaries: a .aff and .dic pair expanded into
// the plain word list that the compiler stores, every affixed form spelt out in ISO 8859-1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sorted_word_runs.h"

namespace verbalyn {

struct AffixExpansion {
  bool ok = false;
  std::string error; // why the pair cannot be read, when !ok
  // ISO 8859-1; read back ascending in byte order, without duplicates.
  SortedWordRuns words;
  std::size_t stems = 0; // word lines of the .dic
  // Distinct forms that ISO 8859-1 cannot write, or that are longer than a dictionary word may
  // be: left out.
  std::size_t unwritable = 0;
  // Compounding keywords of the .aff (COMPOUNDFLAG, COMPOUNDRULE ...): compounds are not expanded.
  std::vector<std::string> compounding;
};

// Expands the stems of `dic` with the affix rules of `aff`: prefixes and suffixes under their
// conditions, cross products, two levels of suffixes through continuation classes, circumfixes,
// flag aliases (AF); stems marked NEEDAFFIX give only their affixed forms, FORBIDDENWORD and
// ONLYINCOMPOUND stems nothing. The source encoding is the .aff's SET (UTF-8, ISO8859-1 or
// ISO8859-15; ISO8859-1 when it names none). Morphological fields are ignored. Fails only on
// an encoding it does not know or a FLAG type it does not know; lines it cannot read are skipped.
AffixExpansion ExpandHunspellDictionary(std::string_view aff, std::string_view dic);

} // namespace verbalyn
