// Counting the words of every sub-tree with the reading rules of ForEachWord.
#include "engine/word_numbering.h"

#include <algorithm>

namespace verbalyn {

namespace {

std::uint32_t Add(std::uint64_t a, std::uint64_t b, std::uint32_t saturated) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, saturated));
}

} // namespace

void WordNumbering::Clear() {
  counts_.clear();
  counts_.shrink_to_fit();
  total_ = 0;
  known_ = false;
  damaged_ = false;
}

bool WordNumbering::Build(const MainDictionary& dictionary) {
  Clear();
  if (!dictionary.IsLoaded())
    return false;
  counts_.assign(dictionary.NodeAreaSize(), kUnknown);
  const NodeDecoder decoder(dictionary);
  const LetterRun root = decoder.RootLetters();
  std::uint32_t total = 0;
  for (unsigned i = 0; i < root.count && !damaged_; ++i) {
    if (root.IsFirstOccurrence(i))
      total = Add(total, CountFrom(decoder, decoder.RootSubtree(root.bytes[i]), 0), kSaturated);
  }
  if (damaged_) {
    Clear();
    return false;
  }
  total_ = total;
  known_ = true;
  return true;
}

std::uint32_t WordNumbering::CountFrom(const NodeDecoder& decoder, std::size_t node, unsigned depth) {
  if (node >= counts_.size() || depth > kMaxDepth) {
    damaged_ = true;
    return 0;
  }
  std::uint32_t& memo = counts_[node];
  if (memo == kInProgress) { // the tree loops back through letters: words without end
    damaged_ = true;
    return 0;
  }
  if (memo != kUnknown)
    return memo;
  memo = kInProgress;
  DecodedNode n;
  std::uint32_t count = 0;
  if (!decoder.Decode(node, n)) {
    damaged_ = true;
  } else if (n.IsLeaf()) {
    count = n.LeafLetter() != 0 ? 1 : 0;
  } else {
    count = n.EndsHere() ? 1 : 0;
    bool alive = true; // false once no longer word can pass this node
    if (n.HasChunk()) {
      alive = n.chunk.Valid();
      for (unsigned j = 0; alive && j < n.chunk.count; ++j)
        alive = n.chunk.bytes[j] != 0;
      if (alive && n.chunk.count > 0 && n.EndsAfterChunk())
        ++count;
    }
    if (alive && n.HasFinals()) {
      alive = n.finals.Valid();
      for (unsigned j = 0; alive && j < n.finals.count; ++j)
        count += n.finals.IsFirstOccurrence(j) ? 1 : 0;
    }
    if (alive && n.HasChildren() && n.children.Valid()) {
      std::size_t child = kNoNode;
      for (unsigned i = 0; i < n.children.count && !damaged_; ++i) {
        child = decoder.Child(n, i, child);
        if (child == kNoNode) {
          damaged_ = true;
          break;
        }
        const std::uint8_t c = n.children.bytes[i];
        if (!n.children.IsFirstOccurrence(i) || (n.HasFinals() && n.finals.Contains(c)))
          continue;
        count = Add(count, CountFrom(decoder, child, depth + 1), kSaturated);
      }
    }
  }
  counts_[node] = damaged_ ? 0 : count;
  return counts_[node];
}

} // namespace verbalyn
