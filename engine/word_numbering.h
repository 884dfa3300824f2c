// Numbers for the words of a main dictionary: a word's number is its place in the order the
// tree lays words out (the order ForEachWord visits them), which is how side files such as the
// commonness table address words. A walk that skips a sub-tree needs to know how many words it
// skips, so the count of every sub-tree is worked out once and kept, one entry per node byte,
// with the lengths of its shortest and longest word, which let a walk leave sub-trees whose
// words are all too short or too long, and the words its parent orders before it. A node's
// entry is eight bytes, so a walk meets all three in one read.
#pragma once

#include <algorithm>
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
  [[nodiscard]] bool Build(const MainDictionary& dictionary);
  void Clear();
  bool IsKnown() const { return known_; }
  std::uint32_t WordCount() const { return total_; }
  // Words of the sub-tree at `node`, as counted by Build; 0 for a node Build never met.
  std::uint32_t Count(std::size_t node) const {
    return node < entries_.size() ? CountIn(entries_[node].packed) : 0;
  }
  // The words of the parent's sub-tree ordered before the child that begins at `child`: a child
  // is numbered from its parent without counting its elder siblings.
  std::uint32_t Before(std::size_t child) const {
    return child < entries_.size() ? entries_[child].before : 0;
  }
  // The fewest and most letters the words of the sub-tree at `node` have beyond the letters
  // that lead to it, as bounds: 0 and 255 for a node Build never met, 255 for "many".
  struct Lengths {
    std::uint8_t shortest = 0;
    std::uint8_t longest = 255;
  };
  Lengths LengthsOf(std::size_t node) const {
    return node < entries_.size() ? LengthsIn(entries_[node].packed) : Lengths{};
  }

private:
  // An entry: the count in the low 24 bits, then the shortest and the longest length in four
  // bits each, where 15 stands for fifteen or more.
  static constexpr std::uint32_t kCountBits = 0xFFFFFF;
  static constexpr unsigned kLongLength = 15;
  static constexpr std::uint32_t kUnknown = UINT32_MAX;
  static constexpr std::uint32_t kInProgress = UINT32_MAX - 1;
  static constexpr std::uint32_t kMaxCount = kCountBits - 2; // more words than a side file numbers
  static constexpr unsigned kMaxDepth = 512;

  static std::uint32_t CountIn(std::uint32_t entry) { return entry < kInProgress ? entry & kCountBits : 0; }
  static Lengths LengthsIn(std::uint32_t entry) {
    if (entry >= kInProgress)
      return {};
    const unsigned shortest = (entry >> 24) & 15u, longest = entry >> 28;
    return {static_cast<std::uint8_t>(shortest),
            static_cast<std::uint8_t>(longest == kLongLength ? 255 : longest)};
  }
  static std::uint32_t Entry(std::uint32_t count, unsigned shortest, unsigned longest) {
    return count | std::min(shortest, kLongLength) << 24 | std::min(longest, kLongLength) << 28;
  }

  std::uint32_t CountFrom(const NodeDecoder& decoder, std::size_t node, unsigned depth);

  struct Node {
    std::uint32_t packed = kUnknown;
    std::uint32_t before = 0;
  };
  std::vector<Node> entries_;
  std::uint32_t total_ = 0;
  bool known_ = false;
  bool damaged_ = false;
};

} // namespace verbalyn
