// Numbers for the words of a main dictionary: a word's number is its place in the order the
// tree lays words out (the order ForEachWord visits them), which is how side files such as the
// commonness table address words. A walk that skips a sub-tree needs to know how many words it
// skips, so the count of every sub-tree is worked out once and kept, one entry per node byte,
// with the lengths of its shortest and longest word, which let a walk leave sub-trees whose
// words are all too short or too long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/main_dictionary.h"
#include "engine/node_decoder.h"

namespace verbalyn {

class WordNumbering {
public:
  // Counts every sub-tree of `dictionary` (allocates; run once, before any walk that numbers).
  // False when the tree is damaged (loops, reads out of bounds); numbers are then not known
  // and Count answers 0.
  bool Build(const MainDictionary& dictionary);
  void Clear();
  bool IsKnown() const { return known_; }
  std::uint32_t WordCount() const { return total_; }
  // Words of the sub-tree at `node`, as counted by Build; 0 for a node Build never met.
  std::uint32_t Count(std::size_t node) const {
    return node < counts_.size() && counts_[node] < kInProgress ? counts_[node] : 0;
  }
  // The fewest and most letters the words of the sub-tree at `node` have beyond the letters
  // that lead to it; 0 and 255 for a node Build never met.
  struct Lengths {
    std::uint8_t shortest = 0;
    std::uint8_t longest = 255;
  };
  Lengths LengthsOf(std::size_t node) const { return node < lengths_.size() ? lengths_[node] : Lengths{}; }

private:
  static constexpr std::uint32_t kUnknown = UINT32_MAX;
  static constexpr std::uint32_t kInProgress = UINT32_MAX - 1;
  static constexpr std::uint32_t kSaturated = UINT32_MAX - 2;
  static constexpr unsigned kMaxDepth = 512;

  std::uint32_t CountFrom(const NodeDecoder& decoder, std::size_t node, unsigned depth);

  std::vector<std::uint32_t> counts_;
  std::vector<Lengths> lengths_;
  std::uint32_t total_ = 0;
  bool known_ = false;
  bool damaged_ = false;
};

} // namespace verbalyn
