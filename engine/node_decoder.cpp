// Decoding the nodes of the letter tree with every read checked against the node area.
#include "engine/node_decoder.h"

namespace verbalyn {

LetterRun NodeDecoder::ReadField(const std::uint8_t* field, bool strings) const {
  if (IsTableReference(field)) {
    const unsigned index = TableReferenceIndex(field);
    const MainDictionary::TableEntry entry = strings ? dictionary_.LetterString(index) : dictionary_.LetterSet(index);
    return {entry.bytes, entry.bytes != nullptr ? entry.width : 0};
  }
  // A literal field holds its one or two letters itself.
  return {field, field[1] != 0 ? 2u : 1u};
}

bool NodeDecoder::Decode(std::size_t node, DecodedNode& out) const {
  for (unsigned links = 0;; ++links) {
    if (node >= size_ || links > kMaxConsecutiveLinks)
      return false;
    const std::uint8_t h = area_[node];
    if ((h & NF_LEAF) || !(h & NF_LINK))
      break;
    if (h & NF_LONG) {
      if (node + 3 > size_)
        return false;
      node = (static_cast<std::size_t>(h & 0x1F) << 16) | ReadLittle16(area_ + node + 1);
    } else {
      if (node + 2 > size_)
        return false;
      node = (static_cast<std::size_t>(h & 0x1F) << 8) | area_[node + 1];
    }
  }
  out = {};
  out.at = node;
  out.header = area_[node];
  if (out.IsLeaf())
    return true;
  std::size_t p = node + 1;
  if (out.HasChunk()) {
    if (p + 2 > size_)
      return false;
    out.chunk = ReadField(area_ + p, true);
    p += 2;
  }
  if (out.HasFinals()) {
    if (p + 2 > size_)
      return false;
    out.finals = ReadField(area_ + p, false);
    p += 2;
  }
  if (out.HasChildren()) {
    if (p + 2 > size_)
      return false;
    out.children = ReadField(area_ + p, false);
    p += 2;
  }
  out.childrenAt = p;
  return true;
}

std::size_t NodeDecoder::Child(const DecodedNode& node, unsigned index, std::size_t previous) const {
  if (index >= node.children.count)
    return kNoNode;
  if (node.IsSequential()) {
    if (index == 0)
      return node.childrenAt;
    std::size_t end = 0;
    return dictionary_.SkipNode(previous, end) ? end : kNoNode;
  }
  const std::size_t listSize = 2 * static_cast<std::size_t>(node.children.count - 1);
  if (node.childrenAt + listSize > size_)
    return kNoNode;
  const std::size_t first = node.childrenAt + listSize;
  return index == 0 ? first : first + ReadLittle16(area_ + node.childrenAt + 2 * static_cast<std::size_t>(index - 1));
}

LetterRun NodeDecoder::RootLetters() const {
  const MainDictionary::TableEntry letters = dictionary_.RootLetters();
  return {letters.bytes, letters.bytes != nullptr ? letters.width : 0};
}

} // namespace verbalyn
