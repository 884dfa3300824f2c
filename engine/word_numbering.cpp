// Counting the words of every sub-tree with the reading rules of ForEachWord.
#include "engine/word_numbering.h"

#include <algorithm>

namespace verbalyn {

namespace {

// The sum is formed in 64 bits, so it cannot wrap before it is cut to `saturated`: with a ceiling
// of kMaxCount + 1, a sum far too large still reads as too large.
std::uint32_t Add(std::uint64_t a, std::uint64_t b, std::uint32_t saturated) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, saturated));
}

} // namespace

void WordNumbering::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  total_ = 0;
  known_ = false;
  damaged_ = false;
}

bool WordNumbering::Build(const MainDictionary& dictionary) {
  Clear();
  if (!dictionary.IsLoaded())
    return false;
  entries_.assign(dictionary.NodeAreaSize(), Node{});
  const NodeDecoder decoder(dictionary);
  const LetterRun root = decoder.RootLetters();
  std::uint32_t total = 0;
  for (unsigned i = 0; i < root.count && !damaged_; ++i) {
    if (root.IsFirstOccurrence(i))
      total = Add(total, CountFrom(decoder, decoder.RootSubtree(root.bytes[i]), 0), UINT32_MAX);
  }
  if (damaged_) {
    Clear();
    return false;
  }
  total_ = total;
  known_ = true;
  return true;
}

// Counts depth first and keeps the result in the node's entry, so a sub-tree reached again costs
// one read. Failure is told through damaged_, which the callers test, because a returned 0 can
// also mean a sub-tree without words.
std::uint32_t WordNumbering::CountFrom(const NodeDecoder& decoder, std::size_t node, unsigned depth) {
  if (node >= entries_.size() || depth > kMaxDepth) {
    damaged_ = true;
    return 0;
  }
  std::uint32_t& memo = entries_[node].packed;
  if (memo == kInProgress) { // the tree loops back through letters: words without end
    damaged_ = true;
    return 0;
  }
  if (memo != kUnknown)
    return CountIn(memo);
  memo = kInProgress;
  DecodedNode n;
  std::uint32_t count = 0;
  unsigned shortest = 255, longest = 0;
  auto word = [&](unsigned letters) {
    shortest = std::min(shortest, letters);
    longest = std::max(longest, std::min(letters, 255u));
  };
  if (!decoder.Decode(node, n)) {
    damaged_ = true;
  } else if (n.IsLeaf()) {
    count = n.LeafLetter() != 0 ? 1 : 0;
    if (count != 0)
      word(1);
  } else {
    count = n.EndsHere() ? 1 : 0;
    if (count != 0)
      word(0);
    bool alive = true; // false once no longer word can pass this node
    unsigned chunk = 0;
    if (n.HasChunk()) {
      alive = n.chunk.Valid();
      for (unsigned j = 0; alive && j < n.chunk.count; ++j)
        alive = n.chunk.bytes[j] != 0;
      chunk = n.chunk.count;
      if (alive && n.chunk.count > 0 && n.EndsAfterChunk()) {
        ++count;
        word(chunk);
      }
    }
    if (alive && n.HasFinals()) {
      alive = n.finals.Valid();
      for (unsigned j = 0; alive && j < n.finals.count; ++j) {
        if (n.finals.IsFirstOccurrence(j)) {
          ++count;
          word(chunk + 1);
        }
      }
    }
    if (alive && n.HasChildren() && n.children.Valid()) {
      std::size_t child = kNoNode;
      for (unsigned i = 0; i < n.children.count && !damaged_; ++i) {
        // The previous child is handed in to find the next one, so this runs for letters that are
        // skipped too, ahead of the test below.
        child = decoder.Child(n, i, child);
        if (child == kNoNode) {
          damaged_ = true;
          break;
        }
        const std::uint8_t c = n.children.bytes[i];
        if (!n.children.IsFirstOccurrence(i) || (n.HasFinals() && n.finals.Contains(c)))
          continue;
        const std::uint32_t below = CountFrom(decoder, child, depth + 1);
        if (damaged_)
          break;
        // count holds the node's own words and those of the elder children by now: with 2 own
        // words and a first child of 5, the second child gets 7.
        entries_[child].before = count;
        if (below != 0) {
          // The chunk's letters and the letter leading to the child come on top: with a chunk of
          // 3, a child's bounds of 2 and 4 become 6 and 8.
          const Lengths lengths = LengthsOf(child);
          word(chunk + 1 + lengths.shortest);
          word(chunk + 1 + lengths.longest);
        }
        count = Add(count, below, kMaxCount + 1);
      }
    }
  }
  // More words than any side file numbers: their numbers would be of no use.
  if (count > kMaxCount)
    damaged_ = true;
  if (damaged_)
    count = 0;
  // The largest count, 0xFFFFFD, with both lengths at 15 packs to 0xFFFFFFFD, just under
  // kInProgress, so a finished entry cannot be mistaken for a marker. A node without words gets
  // the widest bounds, 0 and 255.
  entries_[node].packed = count != 0 ? Entry(count, shortest, longest) : Entry(0, 0, kLongLength);
  return count;
}

} // namespace verbalyn
