// The extent of a node with everything laid out behind it, every read checked against the area.
#include "engine/node_decoder.h"

namespace verbalyn {

std::size_t NodeDecoder::InnerNodeEnd(const MainDictionary& dictionary, std::size_t node) {
  return NodeDecoder(dictionary).InnerNodeEnd(node, 0);
}

std::size_t NodeDecoder::InnerNodeEnd(std::size_t node, unsigned depth) const {
  for (;;) {
    if (depth > kMaxSkipDepth || node >= size_)
      return kNoNode;
    const std::size_t shortEnd = ShortNodeEnd(node);
    if (shortEnd != 0)
      return shortEnd;
    // Only the extent matters here: the chunk and final letters are stepped over unread.
    const NodeHeader inner{node, area_[node]};
    std::size_t p = ChildLettersField(inner);
    if (!inner.HasChildren())
      return p <= size_ ? p : kNoNode;
    const LetterRun children = FieldAt(ChildLettersField(inner), false);
    if (!children.Valid())
      return kNoNode;
    p = ChildrenAt(inner);
    if (children.count == 0) // a set of no letters leads nowhere: the node ends after its field
      return p;
    if (inner.IsSequential()) {
      for (unsigned child = 0; child < children.count; ++child) {
        if (p >= size_ || depth + 1 > kMaxSkipDepth)
          return kNoNode;
        std::size_t end = ShortNodeEnd(p);
        if (end == 0)
          end = InnerNodeEnd(p, depth + 1);
        if (end == kNoNode)
          return kNoNode;
        p = end;
      }
      return p;
    }
    // Only the last child's extent matters: follow it without recursing.
    const std::size_t listSize = 2 * static_cast<std::size_t>(children.count - 1);
    if (p + listSize > size_)
      return kNoNode;
    node = p + listSize;
    if (children.count >= 2)
      node += ReadLittle16(area_ + p + 2 * static_cast<std::size_t>(children.count - 2));
    ++depth;
  }
}

} // namespace verbalyn
