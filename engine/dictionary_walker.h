// Reading a loaded main dictionary as a whole: every word it accepts, and what its nodes are.
// Both walks check every read like Lookup does, so they report a damaged file instead of
// leaving the block.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/main_dictionary.h"

namespace verbalyn {

// Calls `visit` for every word the dictionary accepts, in the order of the tree (not sorted;
// a damaged file may even repeat a word). Answers false when the walk meets anything out of
// bounds or a word longer than `maxWordLength` (a file whose links loop back through letters
// accepts words without end).
[[nodiscard]] bool ForEachWord(const MainDictionary& dictionary,
                               const std::function<void(std::string_view)>& visit,
                               std::size_t maxWordLength = 1024);

struct DictionaryStats {
  std::size_t headerBytes = 0;
  std::size_t letterSetsBytes = 0;
  std::size_t letterStringsBytes = 0;
  std::size_t nodeAreaBytes = 0;
  std::size_t rootBytes = 0;
  std::size_t leaves = 0;
  std::size_t shortLinks = 0;
  std::size_t longLinks = 0;
  std::size_t innerNodes = 0;
  std::size_t withChunk = 0;
  std::size_t withFinals = 0;
  std::size_t withChildren = 0;
  std::size_t sequential = 0;
  std::size_t offsetBytes = 0;
};

// Counts every node laid out in the node area once. False for a damaged file.
[[nodiscard]] bool CollectStats(const MainDictionary& dictionary, DictionaryStats& stats);

// The quick test of a file's layout, cheap enough for every open: the extent of every first
// letter's sub-tree (behind its links) lies inside the node area. Each extent is found through
// the offsets of last children, so only sequential children on the way are stepped over. False
// for a file cut short and for root or child offsets that lead outside; the words and the other
// nodes are not looked at (ForEachWord and CollectStats do).
[[nodiscard]] bool HasSoundLayout(const MainDictionary& dictionary);

} // namespace verbalyn
