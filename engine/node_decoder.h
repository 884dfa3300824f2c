// Reading one node of the letter tree: the one place that knows the node layout. The lookup,
// the compiler's word walks and the ranked suggester's candidate walk all decode through it,
// with the same bounds checks, so a damaged file ends a walk instead of leaving the block.
// What runs on every step of a lookup is inline here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/dictionary_format.h"
#include "engine/main_dictionary.h"

namespace verbalyn {

inline constexpr std::size_t kNoNode = SIZE_MAX;
// Links consume no letter, so a hostile file can chain them into a cycle; a sound file never
// chains more than a couple.
inline constexpr unsigned kMaxConsecutiveLinks = 32;
// Skipping sequential children nests once per level; no sound tree is this deep.
inline constexpr unsigned kMaxSkipDepth = 1024;

// The letters of one letter field: the bytes of a table entry, or of the field itself.
struct LetterRun {
  const std::uint8_t* bytes = nullptr; // null when a reference names no entry
  unsigned count = 0;

  bool Valid() const { return bytes != nullptr; }
  // A set is matched at the first position of each letter; later repeats and NULs never match.
  bool IsFirstOccurrence(unsigned i) const {
    for (unsigned j = 0; j < i; ++j) {
      if (bytes[j] == bytes[i])
        return false;
    }
    return bytes[i] != 0;
  }
  bool Contains(std::uint8_t letter) const {
    for (unsigned j = 0; j < count; ++j) {
      if (bytes[j] == letter)
        return true;
    }
    return false;
  }
};

inline bool IsTableReference(const std::uint8_t* field) { return (field[0] & kLetterFieldReference) != 0; }
inline unsigned TableReferenceIndex(const std::uint8_t* field) {
  return (static_cast<unsigned>(field[0] & 0x7F) << 8) | field[1];
}

// The root: its header, a field skipped when the header has kRootSkipField, the first-letter
// field (always a reference into the letter sets), then the offsets of the sub-trees of the
// second and later first letters, four bytes each, counted from where the first sub-tree begins:
// right behind the list, where the root ends.
inline std::size_t RootLettersField(std::uint8_t rootHeader) { return (rootHeader & kRootSkipField) ? 3 : 1; }
inline std::size_t RootOffsetList(std::uint8_t rootHeader) { return RootLettersField(rootHeader) + 2; }
inline std::size_t RootEnd(std::uint8_t rootHeader, unsigned letters) {
  return RootOffsetList(rootHeader) + 4 * static_cast<std::size_t>(letters > 0 ? letters - 1 : 0);
}
// The sub-tree of first letter `index` of `letters`; the whole offset list lies in the area.
inline std::uint64_t RootSubtreeAt(const std::uint8_t* area, unsigned letters, unsigned index) {
  const std::uint64_t first = RootEnd(area[0], letters);
  return index > 0
             ? first + ReadLittle32(area + RootOffsetList(area[0]) + 4 * static_cast<std::size_t>(index - 1))
             : first;
}

// Where a node begins, after its links, and what its header announces.
struct NodeHeader {
  std::size_t at = 0;
  std::uint8_t header = 0;

  bool IsLeaf() const { return (header & NF_LEAF) != 0; }
  std::uint8_t LeafLetter() const { return header & 0x7F; } // 0 ends no word
  bool EndsHere() const { return (header & NF_END_HERE) != 0; }
  bool HasChunk() const { return (header & NF_CHUNK) != 0; }
  bool EndsAfterChunk() const { return (header & NF_END_AFTER_CHUNK) != 0; }
  bool HasFinals() const { return (header & NF_FINALS) != 0; }
  bool HasChildren() const { return (header & NF_CHILDREN) != 0; }
  bool IsSequential() const { return (header & NF_SEQUENTIAL) != 0; }
};

// One node, links followed. Fields the header does not announce are empty runs.
struct DecodedNode : NodeHeader {
  LetterRun chunk;            // letters consumed on entering the node
  LetterRun finals;           // letters that each end a word
  LetterRun children;         // letters that each lead to a child node
  std::size_t childrenAt = 0; // the first child (sequential layout) or the offset list
  // Announced fields that the end of the area cuts off (NF_CHUNK, NF_FINALS, NF_CHILDREN), with
  // all behind them; their runs stay empty. Only DecodeReadable leaves any.
  std::uint8_t cutOff = 0;

  bool IsCutOff(std::uint8_t field) const { return (cutOff & field) != 0; }
};

class NodeDecoder {
public:
  explicit NodeDecoder(const MainDictionary& dictionary)
      : dictionary_(dictionary), area_(dictionary.NodeArea), size_(dictionary.NodeAreaSize()) {}

  // Follows the links at `node` and reads the node they lead to. False when a read would leave
  // the node area or the links chain on without end; a reference that names no entry is no
  // failure here but an invalid run, which matches nothing.
  bool Decode(std::size_t node, DecodedNode& out) const {
    return DecodeReadable(node, out) && out.cutOff == 0;
  }
  // Decode for walks that use the fields in the order they lie and stop at the first that
  // decides them (the word list): a field that runs past the area is no failure but cut off,
  // and the walk fails only if it gets that far. False when the links fail.
  bool DecodeReadable(std::size_t node, DecodedNode& out) const;
  // Where child `index` of `node` begins. For the sequential layout `previous` is where child
  // index - 1 begins (the next one lies behind it); offset lists ignore it. kNoNode when the
  // child cannot be reached inside the area.
  std::size_t Child(const DecodedNode& node, unsigned index, std::size_t previous) const;

  // The lookup's way through a node, which mostly stops before its last field: Locate follows
  // the links and reads the header only (false as Decode is), and the fields are read one at a
  // time as the walk gets to them, through NodeFields. With kWellInside, Locate also answers
  // false where a link or the node lies near the end of the area; otherwise the node's fields
  // all lie inside it and need no check, and NodeFields<false> reads them so. Near the end the
  // walk locates again without kWellInside and reads with NodeFields<true>, which checks each.
  template <bool kWellInside> [[gnu::always_inline]] bool Locate(std::size_t node, NodeHeader& out) const;
  template <bool kChecked> class NodeFields;
  template <bool kChecked> NodeFields<kChecked> Fields(const NodeHeader& node) const;

  // Where the node at `node` ends with everything laid out behind it, its sequential children
  // too; kNoNode when that leaves the area or nests deeper than any sound tree.
  [[gnu::always_inline]] std::size_t NodeEnd(std::size_t node) const;

  // One link at a time, for walks that meet each link on its own (the statistics): `node` lies
  // inside the area. LinkTarget is kNoNode when the link's bytes run past the area.
  bool IsLink(std::size_t node) const { return IsLinkHeader(area_[node]); }
  bool IsLongLink(std::size_t node) const { return (area_[node] & NF_LONG) != 0; }
  [[gnu::always_inline]] std::size_t LinkTarget(std::size_t node) const;

  // The first letters of the words, and where the sub-tree of each begins: by letter (its first
  // occurrence counts) or by place in the root, where repeats have sub-trees too.
  LetterRun RootLetters() const { return Run(dictionary_.RootLetters()); }
  std::size_t RootSubtree(std::uint8_t letter) const { return dictionary_.FirstLetterSubtree(letter); }
  std::size_t RootSubtreeAt(unsigned index) const {
    return static_cast<std::size_t>(verbalyn::RootSubtreeAt(area_, RootLetters().count, index));
  }
  // Bytes of the root, up to the first sub-tree.
  std::size_t RootEnd() const { return verbalyn::RootEnd(area_[0], RootLetters().count); }

private:
  // An inner node: its header, then a two-byte field for each of the chunk, the final letters
  // and the child letters it announces, in that order, then its children or their offset list.
  static constexpr std::size_t kFieldSize = 2;
  static constexpr std::size_t kLongestFixedNode = 1 + 3 * kFieldSize;
  static std::size_t ChunkField(const NodeHeader& node) { return node.at + 1; }
  static std::size_t FinalsField(const NodeHeader& node) {
    return ChunkField(node) + (node.HasChunk() ? kFieldSize : 0);
  }
  static std::size_t ChildLettersField(const NodeHeader& node) {
    return FinalsField(node) + (node.HasFinals() ? kFieldSize : 0);
  }
  static std::size_t ChildrenAt(const NodeHeader& node) {
    return ChildLettersField(node) + (node.HasChildren() ? kFieldSize : 0);
  }
  // A link: its header with the high bits of the target, then one byte more of it, or two (low
  // byte first) in the long form.
  static bool IsLinkHeader(std::uint8_t h) { return (h & (NF_LEAF | NF_LINK)) == NF_LINK; }
  static std::size_t LinkSize(std::uint8_t h) { return 2 + ((h & NF_LONG) >> 5); }
  // Where the link at `node`, all of whose bytes lie inside the area, leads.
  [[gnu::always_inline]] std::size_t LinkTargetInside(std::size_t node) const {
    const std::uint8_t h = area_[node];
    return (h & NF_LONG) ? (static_cast<std::size_t>(h & 0x1F) << 16) | ReadLittle16(area_ + node + 1)
                         : (static_cast<std::size_t>(h & 0x1F) << 8) | area_[node + 1];
  }
  static LetterRun Run(MainDictionary::TableEntry entry) { return {entry.bytes, entry.width}; }
  // Position of `letter` in the `width` letters at `set`, or -1.
  [[gnu::always_inline]] int FindLetter(const std::uint8_t* set, unsigned width, std::uint8_t letter) const;
  // Position of `letter` (not NUL) in letter set `index`, whose entry is `set`, or -1: its head
  // first, then the letters behind it.
  [[gnu::always_inline]] int FindInSet(unsigned index, MainDictionary::TableEntry set,
                                       std::uint8_t letter) const;

  bool FieldFits(std::size_t field) const { return field + kFieldSize <= size_; }
  LetterRun ReadField(const std::uint8_t* field, bool strings) const {
    if (IsTableReference(field)) {
      const unsigned index = TableReferenceIndex(field);
      return Run(strings ? dictionary_.LetterString(index) : dictionary_.LetterSet(index));
    }
    // A literal field holds its one or two letters itself (counted without a branch: which it is
    // is no more foreseeable than the letters).
    return {field, 1u + static_cast<unsigned>(field[1] != 0)};
  }
  LetterRun FieldAt(std::size_t field, bool strings) const {
    return FieldFits(field) ? ReadField(area_ + field, strings) : LetterRun{};
  }
  // The end of a leaf or a link at `node` (inside the area), kNoNode when a link's bytes run
  // past the area, and 0 for an inner node. Most siblings skipped are leaves and links.
  [[gnu::always_inline]] std::size_t ShortNodeEnd(std::size_t node) const {
    const std::uint8_t h = area_[node];
    if (h & NF_LEAF)
      return node + 1;
    if (h & NF_LINK) {
      const std::size_t end = node + LinkSize(h);
      return end <= size_ ? end : kNoNode;
    }
    return 0;
  }
  // Out of line, and with no pointer to this decoder, which the lookup keeps in registers.
  static std::size_t InnerNodeEnd(const MainDictionary& dictionary, std::size_t node);
  std::size_t InnerNodeEnd(std::size_t node, unsigned depth) const;
  // Child `index` (< `count`) of children laid out from `childrenAt`; false where Child answers kNoNode.
  [[gnu::always_inline]] bool ChildFrom(std::size_t childrenAt, bool sequential, unsigned count,
                                        unsigned index, std::size_t& child) const {
    if (!sequential) {
      child = OffsetListChild(childrenAt, count, index);
      return child != kNoNode;
    }
    child = childrenAt;
    for (unsigned skipped = 0; skipped < index; ++skipped) {
      child = NodeEnd(child);
      if (child == kNoNode)
        return false;
    }
    return true;
  }
  [[gnu::always_inline]] std::size_t OffsetListChild(std::size_t list, unsigned count, unsigned index) const {
    const std::size_t listSize = 2 * static_cast<std::size_t>(count - 1);
    if (list + listSize > size_)
      return kNoNode;
    return index == 0
               ? list + listSize
               : list + listSize + ReadLittle16(area_ + list + 2 * static_cast<std::size_t>(index - 1));
  }

  const MainDictionary& dictionary_;
  const std::uint8_t* area_;
  std::size_t size_;
};

// The fields of a located node, read in the order they lie as the lookup gets to them: each
// announced field must be read before the next. A field cut off by the end of the area answers
// kNoEntry, like one naming no entry. The reading position moves on inside the branch that
// reads a field, so the next field's bytes are fetched without waiting for the header; literal
// fields are compared where they lie.
template <bool kChecked> class NodeDecoder::NodeFields {
public:
  static constexpr int kNoEntry = -2;

  [[gnu::always_inline]] NodeFields(const NodeDecoder& decoder, const NodeHeader& node)
      : decoder_(decoder), next_(node.at + 1) {}
  // How many letters of `word` the chunk matches: all of its own, or -1 when they differ (a NUL
  // in `word` differs from every letter) or kNoEntry.
  [[gnu::always_inline]] int MatchChunk(const unsigned char* word) {
    const std::uint8_t* field = Next();
    if (kChecked && field == nullptr)
      return kNoEntry;
    if (IsTableReference(field)) {
      const MainDictionary::TableEntry chunk = decoder_.dictionary_.LetterString(TableReferenceIndex(field));
      if (chunk.bytes == nullptr)
        return kNoEntry;
      for (unsigned j = 0; j < chunk.width; ++j) {
        if (word[j] == 0 || word[j] != chunk.bytes[j])
          return -1;
      }
      return static_cast<int>(chunk.width);
    }
    if (word[0] != field[0])
      return -1;
    if (field[1] == 0)
      return 1;
    return word[1] == field[1] ? 2 : -1;
  }
  // Whether `letter` (not NUL) is among the final letters: 1, 0 or kNoEntry.
  [[gnu::always_inline]] int FindFinal(std::uint8_t letter) {
    const std::uint8_t* field = Next();
    if (kChecked && field == nullptr)
      return kNoEntry;
    if (IsTableReference(field)) {
      const unsigned index = TableReferenceIndex(field);
      const MainDictionary::TableEntry finals = decoder_.dictionary_.LetterSet(index);
      if (finals.bytes == nullptr)
        return kNoEntry;
      return decoder_.FindInSet(index, finals, letter) >= 0 ? 1 : 0;
    }
    return letter == field[0] || (field[1] != 0 && letter == field[1]) ? 1 : 0;
  }
  // The position of `letter` (not NUL) among the child letters, -1 or kNoEntry; Child then
  // finds where the child at that position begins, skipping the sequential ones before it, and
  // answers false where NodeDecoder::Child answers kNoNode.
  [[gnu::always_inline]] int FindChildLetter(std::uint8_t letter) {
    const std::uint8_t* field = Next();
    if (kChecked && field == nullptr)
      return kNoEntry;
    if (IsTableReference(field)) {
      const unsigned index = TableReferenceIndex(field);
      const MainDictionary::TableEntry children = decoder_.dictionary_.LetterSet(index);
      if (children.bytes == nullptr)
        return kNoEntry;
      childCount_ = children.width;
      return decoder_.FindInSet(index, children, letter);
    }
    if (field[0] == letter) {
      childCount_ = field[1] != 0 ? 2 : 1;
      return 0;
    }
    childCount_ = 2;
    return field[1] != 0 && field[1] == letter ? 1 : -1;
  }
  [[gnu::always_inline]] bool Child(bool sequential, unsigned index, std::size_t& child) const {
    return decoder_.ChildFrom(next_, sequential, childCount_, index, child);
  }

private:
  // The next field's bytes, or (kChecked only) null when the end of the area cuts it off.
  [[gnu::always_inline]] const std::uint8_t* Next() {
    const std::size_t field = next_;
    next_ += kFieldSize;
    return !kChecked || decoder_.FieldFits(field) ? decoder_.area_ + field : nullptr;
  }
  const NodeDecoder& decoder_;
  std::size_t next_;
  unsigned childCount_ = 0;
};

template <bool kChecked>
inline NodeDecoder::NodeFields<kChecked> NodeDecoder::Fields(const NodeHeader& node) const {
  return NodeFields<kChecked>(*this, node);
}

// Sets are short and searched on every step of a lookup, so sixteen (or eight) letters are
// compared at once wherever that many bytes lie inside the block.
inline int NodeDecoder::FindLetter(const std::uint8_t* set, unsigned width, std::uint8_t letter) const {
  const std::uint8_t* const blockEnd = dictionary_.Image().data() + dictionary_.Image().size();
  unsigned i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(letter));
  for (; i < width && blockEnd - (set + i) >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(set + i));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    if (hits != 0) {
      const unsigned at = i + static_cast<unsigned>(std::countr_zero(hits));
      return at < width ? static_cast<int>(at) : -1;
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * letter;
    for (; i < width && blockEnd - (set + i) >= 8; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, set + i, 8);
      const std::uint64_t x = word ^ pattern;
      const std::uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
      if (zero != 0) {
        const unsigned at = i + static_cast<unsigned>(std::countr_zero(zero)) / 8;
        return at < width ? static_cast<int>(at) : -1;
      }
    }
  }
  for (; i < width; ++i) {
    if (set[i] == letter)
      return static_cast<int>(i);
  }
  return -1;
}

inline int NodeDecoder::FindInSet(unsigned index, MainDictionary::TableEntry set, std::uint8_t letter) const {
#if defined(__SSE2__)
  static_assert(MainDictionary::kSetHeadSize == 16);
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dictionary_.SetHead(index)));
  const unsigned hits = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8(static_cast<char>(letter)))));
  if (hits != 0)
    return std::countr_zero(hits);
  if (set.width <= MainDictionary::kSetHeadSize)
    return -1;
  const int behind =
      FindLetter(set.bytes + MainDictionary::kSetHeadSize, set.width - MainDictionary::kSetHeadSize, letter);
  return behind >= 0 ? behind + static_cast<int>(MainDictionary::kSetHeadSize) : -1;
#else
  (void)index;
  return FindLetter(set.bytes, set.width, letter);
#endif
}

inline std::size_t NodeDecoder::LinkTarget(std::size_t node) const {
  return node + LinkSize(area_[node]) <= size_ ? LinkTargetInside(node) : kNoNode;
}

template <bool kWellInside> inline bool NodeDecoder::Locate(std::size_t node, NodeHeader& out) const {
  // Well inside: the node's header and all its fixed fields lie inside the area.
  const auto inside = [&](std::size_t at) {
    return kWellInside ? at + kLongestFixedNode <= size_ : at < size_;
  };
  if (!inside(node))
    return false;
  std::uint8_t h = area_[node];
  // Leaf first, then link, as the walk tests them next: the compiler can share the tests.
  for (unsigned links = 0; !(h & NF_LEAF) && (h & NF_LINK);) {
    if (++links > kMaxConsecutiveLinks)
      return false;
    // A link that begins well inside the area ends inside it.
    node = kWellInside ? LinkTargetInside(node) : LinkTarget(node);
    if (!inside(node))
      return false;
    h = area_[node];
  }
  out.at = node;
  out.header = h;
  return true;
}

inline bool NodeDecoder::DecodeReadable(std::size_t node, DecodedNode& out) const {
  out = {};
  if (!Locate<false>(node, out))
    return false;
  if (out.IsLeaf())
    return true;
  // Each field in turn: where one runs past the area, it and all behind it are cut off.
  std::uint8_t unread = out.header & (NF_CHUNK | NF_FINALS | NF_CHILDREN);
  const auto read = [&](std::uint8_t field, std::size_t at, LetterRun& run) {
    if (!(out.header & field))
      return true;
    if (!FieldFits(at)) {
      out.cutOff = unread;
      return false;
    }
    run = ReadField(area_ + at, field == NF_CHUNK);
    unread &= static_cast<std::uint8_t>(~field);
    return true;
  };
  if (read(NF_CHUNK, ChunkField(out), out.chunk) && read(NF_FINALS, FinalsField(out), out.finals) &&
      read(NF_CHILDREN, ChildLettersField(out), out.children))
    out.childrenAt = ChildrenAt(out);
  return true;
}

inline std::size_t NodeDecoder::NodeEnd(std::size_t node) const {
  if (node >= size_)
    return kNoNode;
  const std::size_t end = ShortNodeEnd(node);
  return end != 0 ? end : InnerNodeEnd(dictionary_, node);
}

inline std::size_t NodeDecoder::Child(const DecodedNode& node, unsigned index, std::size_t previous) const {
  if (index >= node.children.count)
    return kNoNode;
  if (!node.IsSequential())
    return OffsetListChild(node.childrenAt, node.children.count, index);
  return index == 0 ? node.childrenAt : NodeEnd(previous);
}

} // namespace verbalyn
