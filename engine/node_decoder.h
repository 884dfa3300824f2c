// Reading one node of the letter tree: the one place that knows the node layout. The lookup,
// the compiler's word walks and the ranked suggester's candidate walk all decode through it,
// with the same bounds checks, so a damaged file ends a walk instead of leaving the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dictionary_format.h"
#include "engine/main_dictionary.h"

namespace verbalyn {

inline constexpr std::size_t kNoNode = SIZE_MAX;
// Links consume no letter, so a hostile file can chain them into a cycle; a sound file never
// chains more than a couple.
inline constexpr unsigned kMaxConsecutiveLinks = 32;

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

// One node, links followed. Fields the header does not announce are empty runs.
struct DecodedNode {
  std::size_t at = 0; // where the node begins, after its links
  std::uint8_t header = 0;
  LetterRun chunk;    // letters consumed on entering the node
  LetterRun finals;   // letters that each end a word
  LetterRun children; // letters that each lead to a child node
  std::size_t childrenAt = 0; // the first child (sequential layout) or the offset list

  bool IsLeaf() const { return (header & NF_LEAF) != 0; }
  std::uint8_t LeafLetter() const { return header & 0x7F; } // 0 ends no word
  bool EndsHere() const { return (header & NF_END_HERE) != 0; }
  bool HasChunk() const { return (header & NF_CHUNK) != 0; }
  bool EndsAfterChunk() const { return (header & NF_END_AFTER_CHUNK) != 0; }
  bool HasFinals() const { return (header & NF_FINALS) != 0; }
  bool HasChildren() const { return (header & NF_CHILDREN) != 0; }
  bool IsSequential() const { return (header & NF_SEQUENTIAL) != 0; }
};

class NodeDecoder {
public:
  explicit NodeDecoder(const MainDictionary& dictionary)
      : dictionary_(dictionary), area_(dictionary.NodeArea), size_(dictionary.NodeAreaSize()) {}

  // Follows the links at `node` and reads the node they lead to. False when a read would leave
  // the node area or the links chain on without end; a reference that names no entry is no
  // failure here but an invalid run, which matches nothing.
  bool Decode(std::size_t node, DecodedNode& out) const;
  // Where child `index` of `node` begins. For the sequential layout `previous` is where child
  // index - 1 begins (the next one lies behind it); offset lists ignore it. kNoNode when the
  // child cannot be reached inside the area.
  std::size_t Child(const DecodedNode& node, unsigned index, std::size_t previous) const;

  // The first letters of the words, and where the sub-tree of each begins.
  LetterRun RootLetters() const;
  std::size_t RootSubtree(std::uint8_t letter) const { return dictionary_.FirstLetterSubtree(letter); }

private:
  LetterRun ReadField(const std::uint8_t* field, bool strings) const;

  const MainDictionary& dictionary_;
  const std::uint8_t* area_;
  std::size_t size_;
};

} // namespace verbalyn
