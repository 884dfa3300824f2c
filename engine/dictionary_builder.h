// The dictionary compiler: a sorted word list into the smallest main dictionary image the
// format allows. Equal sub-trees are stored once and reached through links; chains of single
// letters become chunks; one- and two-letter sets are literals and the rest live in the two
// shared tables; each node takes an offset list or sequential children, whichever the rule
// below picks. The same list always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sorted_word_runs.h"

namespace verbalyn {

struct DictionaryBuildOptions {
  // A node stores its children sequentially (no offset list) when reaching its last child means
  // skipping at most this many nodes in all; otherwise it pays two bytes a child for offsets.
  // 0 gives offset lists everywhere (fastest lookups), a large value the smallest file.
  unsigned sequentialSkipBudget = 8;
};

struct DictionaryBuildResult {
  bool ok = false;
  std::string error; // why the list could not be stored, when !ok
  std::vector<std::uint8_t> image;
  // How the layout came out, for `verbalyn dict info` and the tests of the format's limits.
  std::size_t letterSetEntries = 0;
  std::size_t letterStringEntries = 0;
  bool chunksCut = false;        // more distinct chunks than LetterStrings can name
  std::size_t pooledNodes = 0;   // moved into the first 8 KB for short links
  std::size_t overflowNodes = 0; // moved out of reach of a 16-bit child offset
};

// Longest word the compiler stores, in bytes.
inline constexpr std::size_t kMaxDictionaryWordLength = 255;

// `words` must be strictly ascending in byte order, each non-empty, without NUL bytes and at most
// kMaxDictionaryWordLength long; anything else is refused with an error.
DictionaryBuildResult BuildMainDictionary(const std::vector<std::string>& words,
                                          const DictionaryBuildOptions& options = {});
// The same for words read one at a time, with the same demands on them; `stored` counts them.
DictionaryBuildResult BuildMainDictionary(const WordSource& next, const DictionaryBuildOptions& options,
                                          std::size_t* stored = nullptr);

} // namespace verbalyn
