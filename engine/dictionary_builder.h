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
  // A node may store its children sequentially (no offset list) only when reaching its last
  // child means skipping at most this many nodes in all; otherwise it pays two bytes a child for
  // offsets. 0 gives offset lists everywhere (fastest lookups).
  unsigned sequentialSkipBudget = UINT32_MAX;
  // And only when the nodes that lookups of the held words step over there, per million
  // lookups, come to at most this many for each byte of offsets saved: nodes that few lookups
  // pass go sequential, busy ones keep their lists. 0 leaves the choice to the budget alone
  // (with a large budget, the smallest file and the slowest lookups).
  double skipWorkPerByte = 150;
  // With skipWorkPerByte: a node may also go sequential with its children that are dearest to
  // step over moved out behind links, each move taken when it saves more than this many steps
  // per million lookups for each byte of its link (0: never). A link followed costs lookups that
  // go through it linkStepWork steps.
  double detachWorkPerByte = 0;
  // An offset list may name a link or copy of the same sub-tree that lies ahead within its
  // reach, instead of holding one of its own, where both parents number the place alike (word
  // numbers are kept by place): in English that is rare, and saves some 70 bytes. Off.
  bool shareByOffsets = false;
  // Sets of children held inside larger table entries, the extra letters leading to a dead end
  // (a one-byte node that takes no word), where the table bytes saved outweigh the dead ends:
  // each costs one byte among sequential children and this many with an offset list.
  bool mergeLetterSets = false;
  double mergedSetOffsetDeadCost = 3;
  double linkStepWork = 1;
  // Move the child that is dearest to skip to the end of its set. That makes more sets distinct
  // (each one a table entry); without it every set lists its letters in one order.
  bool dearestChildLast = false;
  // That one order puts first the letters whose children are cheap to step over for how often
  // lookups go to them (measured on a first layout, which doubles the build time), instead of
  // the letters most used in the words. Off: it changes the order in which the ranked
  // suggester meets equally good words.
  bool orderLettersForSkipping = false;
};

// The layout the compiler chose before lookups were weighed: up to eight nodes stepped over
// to reach a last child, dearest children last, letters in order of use. For comparisons.
inline DictionaryBuildOptions SkipBudgetLayout() {
  DictionaryBuildOptions options;
  options.sequentialSkipBudget = 8;
  options.skipWorkPerByte = 0;
  options.dearestChildLast = true;
  options.orderLettersForSkipping = false;
  return options;
}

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
