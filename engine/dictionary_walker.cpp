// Depth-first walks over the letter tree, reading nodes through the node decoder as Lookup does.
#include "engine/dictionary_walker.h"

#include <string>
#include <vector>

#include "engine/dictionary_format.h"
#include "engine/node_decoder.h"

namespace verbalyn {

namespace {

class WordWalker {
public:
  WordWalker(const MainDictionary& d, const std::function<void(std::string_view)>& visit,
             std::size_t maxLength)
      : decoder_(d), visit_(visit), maxLength_(maxLength) {}

  bool Walk(std::size_t node, unsigned depth);
  std::string word;

private:
  void Emit() { visit_(word); }
  const NodeDecoder decoder_;
  const std::function<void(std::string_view)>& visit_;
  std::size_t maxLength_;
};

// Fields are taken in the order they lie, as Lookup takes them: one cut off by the end of the
// area is damage only where a word could still pass it.
bool WordWalker::Walk(std::size_t node, unsigned depth) {
  if (word.size() > maxLength_ || depth > 4 * maxLength_)
    return false;
  DecodedNode n;
  if (!decoder_.DecodeReadable(node, n))
    return false;
  const std::size_t prefixLength = word.size();
  if (n.IsLeaf()) {
    if (n.LeafLetter() != 0) {
      word.push_back(static_cast<char>(n.LeafLetter()));
      Emit();
      word.resize(prefixLength);
    }
    return true;
  }
  if (n.EndsHere())
    Emit();
  bool alive = true; // false once a chunk can match no word
  if (n.HasChunk()) {
    if (n.IsCutOff(NF_CHUNK))
      return false;
    if (!n.chunk.Valid())
      return true; // Lookup answers "not found" below here, which is no damage to report
    for (unsigned j = 0; j < n.chunk.count; ++j) {
      if (n.chunk.bytes[j] == 0)
        alive = false;
      word.push_back(static_cast<char>(n.chunk.bytes[j]));
    }
    if (alive && n.chunk.count > 0 && n.EndsAfterChunk())
      Emit();
  }
  if (n.HasFinals()) {
    if (n.IsCutOff(NF_FINALS))
      return false;
    if (!n.finals.Valid())
      alive = false; // Lookup fails every longer word at this field
    for (unsigned j = 0; alive && j < n.finals.count; ++j) {
      if (n.finals.IsFirstOccurrence(j)) {
        word.push_back(static_cast<char>(n.finals.bytes[j]));
        Emit();
        word.pop_back();
      }
    }
  }
  if (alive && n.HasChildren()) {
    if (n.IsCutOff(NF_CHILDREN))
      return false;
    std::size_t child = kNoNode;
    for (unsigned i = 0; i < n.children.count; ++i) {
      child = decoder_.Child(n, i, child);
      if (child == kNoNode)
        return false;
      const std::uint8_t c = n.children.bytes[i];
      if (!n.children.IsFirstOccurrence(i) || n.finals.Contains(c))
        continue;
      word.push_back(static_cast<char>(c));
      const bool ok = Walk(child, depth + 1);
      word.pop_back();
      if (!ok)
        return false;
    }
  }
  word.resize(prefixLength);
  return true;
}

} // namespace

bool ForEachWord(const MainDictionary& dictionary, const std::function<void(std::string_view)>& visit,
                 std::size_t maxWordLength) {
  if (!dictionary.IsLoaded())
    return false;
  const NodeDecoder decoder(dictionary);
  const LetterRun root = decoder.RootLetters();
  WordWalker walker(dictionary, visit, maxWordLength);
  for (unsigned i = 0; i < root.count; ++i) {
    if (!root.IsFirstOccurrence(i))
      continue;
    walker.word.assign(1, static_cast<char>(root.bytes[i]));
    if (!walker.Walk(decoder.RootSubtreeAt(i), 0))
      return false;
  }
  return true;
}

bool CollectStats(const MainDictionary& dictionary, DictionaryStats& stats) {
  if (!dictionary.IsLoaded())
    return false;
  stats = {};
  stats.headerBytes = kDictionaryHeaderSize;
  stats.letterSetsBytes = static_cast<std::size_t>(dictionary.LetterStrings - dictionary.LetterSets);
  stats.letterStringsBytes = static_cast<std::size_t>(dictionary.NodeArea - dictionary.LetterStrings);
  stats.nodeAreaBytes = dictionary.NodeAreaSize();
  const std::size_t size = dictionary.NodeAreaSize();
  const NodeDecoder decoder(dictionary);
  const LetterRun root = decoder.RootLetters();
  stats.rootBytes = decoder.RootEnd();

  // Every node laid out counts once, links too: they are met one at a time, not followed.
  std::vector<bool> seen(size, false);
  std::vector<std::size_t> pending;
  for (unsigned i = 0; i < root.count; ++i)
    pending.push_back(decoder.RootSubtreeAt(i));
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    pending.pop_back();
    if (node >= size)
      return false;
    if (seen[node])
      continue;
    seen[node] = true;
    if (decoder.IsLink(node)) {
      const std::size_t target = decoder.LinkTarget(node);
      if (target == kNoNode)
        return false;
      ++(decoder.IsLongLink(node) ? stats.longLinks : stats.shortLinks);
      pending.push_back(target);
      continue;
    }
    DecodedNode n;
    decoder.DecodeReadable(node, n); // no link to follow, and the node lies inside the area
    if (n.IsLeaf()) {
      ++stats.leaves;
      continue;
    }
    ++stats.innerNodes;
    stats.withChunk += n.HasChunk() ? 1 : 0;
    stats.withFinals += n.HasFinals() ? 1 : 0;
    if (!n.HasChildren())
      continue;
    ++stats.withChildren;
    if (n.IsCutOff(NF_CHILDREN) || !n.children.Valid())
      return false;
    stats.sequential += n.IsSequential() ? 1 : 0;
    std::size_t child = kNoNode;
    for (unsigned i = 0; i < n.children.count; ++i) {
      child = decoder.Child(n, i, child);
      if (child == kNoNode)
        return false;
      pending.push_back(child);
    }
    if (!n.IsSequential() && n.children.count > 0)
      stats.offsetBytes += 2 * static_cast<std::size_t>(n.children.count - 1);
  }
  return true;
}

bool HasSoundLayout(const MainDictionary& dictionary) {
  if (!dictionary.IsLoaded())
    return false;
  // A file cut short loses the end of the sub-tree laid out last, and every node on the way to
  // its last byte is the last child of the one before; a grown file is no damage to a lookup.
  const NodeDecoder decoder(dictionary);
  const unsigned count = decoder.RootLetters().count;
  for (unsigned i = 0; i < count; ++i) {
    NodeHeader subtree;
    if (!decoder.Locate<false>(decoder.RootSubtreeAt(i), subtree) || decoder.NodeEnd(subtree.at) == kNoNode)
      return false;
  }
  return true;
}

} // namespace verbalyn
