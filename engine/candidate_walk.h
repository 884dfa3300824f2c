// The words of a main dictionary within a few edits of a typed word (Damerau distance:
// a letter inserted, left out, replaced, or two neighbours swapped), found in one depth-first
// walk of the letter tree. The walk carries one distance row per letter taken, as bit vectors
// (25 letters fit one word), and leaves a branch as soon as its row's least value passes the
// budget. Fixed work area, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/main_dictionary.h"
#include "engine/node_decoder.h"
#include "engine/word_numbering.h"

namespace verbalyn {

struct CandidateWord {
  const unsigned char* text = nullptr; // the word as the dictionary stores it, NUL-terminated
  std::size_t length = 0;
  unsigned edits = 0;
  std::uint32_t number = 0; // its word number; meaningful only when the walk numbers words
};

class CandidateSink {
public:
  virtual void Offer(const CandidateWord& word) = 0;

protected:
  ~CandidateSink() = default;
};

struct WalkBudget {
  unsigned edits = 2;
  unsigned editsOtherFirstLetter = 1; // in branches whose first letter is not the typed one
  std::size_t maxRows = 12000;        // rows computed before the walk gives up
  std::uint32_t alsoFirstLetters = 0; // a to z from bit 0: other first letters that keep `edits`
  bool onlyFullBranches = false;      // leave out the branches that get editsOtherFirstLetter
  std::size_t typedBeginning = 0;     // letters that must begin every word as they are typed
};

// A set of byte values.
class LetterBits {
public:
  bool Has(std::uint8_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1u; }
  void Add(std::uint8_t c) { bits_[c >> 6] |= std::uint64_t{1} << (c & 63); }

private:
  std::uint64_t bits_[4] = {};
};

class CandidateWalk {
public:
  static constexpr std::size_t kMaxTypedLength = 25;
  static constexpr unsigned kMaxEdits = 3;

  // `numbering` may be null or unknown: candidates then carry no word number.
  CandidateWalk(const MainDictionary& dictionary, const WordNumbering* numbering)
      : dictionary_(dictionary), decoder_(dictionary), numbering_(numbering) {}

  // Offers every word within budget of `typed` (folded, NUL-terminated, at most
  // kMaxTypedLength bytes) to `sink`, in the tree's order. False when the walk stopped at
  // budget.maxRows; what it offered until then stands.
  bool Run(const unsigned char* typed, const WalkBudget& budget, CandidateSink& sink);

  std::size_t RowsComputed() const { return rowCount_; }

private:
  static constexpr std::size_t kMaxDepth = kMaxTypedLength + kMaxEdits + 1;
  static constexpr std::size_t kRowSize = kMaxTypedLength + 2;
  // A distance row as bit vectors over the typed letters.
  struct Row {
    std::uint32_t vp;      // bit j - 1: row[j] = row[j - 1] + 1
    std::uint32_t vn;      // bit j - 1: row[j] = row[j - 1] - 1
    std::uint32_t d0;      // the diagonal zero-steps of this row, for the next row's swaps
    std::uint32_t matches; // the typed positions of this row's letter
    std::int16_t edge;     // the value at typed position `low`, where the band begins
    std::uint8_t low;
    std::uint8_t last;           // the value at the end of the typed word; kOutOfBudget outside the band
    std::uint32_t reach;         // bit j: cell j is within the branch's budget
    std::uint32_t reachWithRoom; // bit j: cell j is below it
  };
  static constexpr unsigned kOutOfBudget = 0xFF;

  // Appends `letter` as prefix letter number `depth` + 1 and fills its row; answers the least
  // distance a word with this prefix and `rest` more letters can have, or kOutOfBudget when
  // the prefix can grow no further.
  unsigned Push(std::uint8_t letter, std::size_t depth, WordNumbering::Lengths rest = {});
  void Walk(std::size_t node, std::size_t depth, unsigned budget);
  void OfferIfClose(std::size_t depth, unsigned budget);
  void OfferWord(std::size_t depth, unsigned distance, unsigned budget);
  // The distance of the word that `letter` ends after `depth` letters: for the last letter only
  // the row's last cell is needed, one step from the row above when it has it.
  unsigned WordEndDistance(std::uint8_t letter, std::size_t depth);
  // Whether the row after `letter` can have a cell within budget; Push need not run when not.
  bool MayTake(std::uint8_t letter, std::size_t depth) const;
  // The typed positions (bit k: typed_[k + 1]) whose letters alone can follow row `depth`, or
  // kAnyLetter.
  static constexpr std::uint32_t kAnyLetter = UINT32_MAX;
  std::uint32_t NextCells(std::size_t depth) const;
  // The children of `n` (an offset list) after a row that only a few letters can follow.
  void WalkFewChildren(const DecodedNode& n, const LetterBits& finals, std::size_t depth, unsigned budget,
                       std::uint32_t start);
  // The budget of the branch being walked: rows record which cells keep within it.
  void SetBudget(unsigned budget);
  // The distance of the prefix of `depth` letters to the whole typed word, or kOutOfBudget.
  unsigned Distance(std::size_t depth) const;
  std::uint32_t CountOf(std::size_t node) const { return numbering_ ? numbering_->Count(node) : 0; }
  std::uint32_t NumberBefore(std::size_t child) const { return numbering_ ? numbering_->Before(child) : 0; }

  const MainDictionary& dictionary_;
  NodeDecoder decoder_;
  const WordNumbering* numbering_;
  CandidateSink* sink_ = nullptr;

  unsigned char typed_[kRowSize] = {}; // typed_[1..length_], folded
  std::uint32_t positions_[256] = {};  // for each letter, bit j - 1 set where typed_[j] is that letter
  std::uint32_t mask_ = 0;             // the bits of the typed letters
  std::size_t length_ = 0;
  unsigned budget_ = 0;
  std::size_t typedBeginning_ = 0;
  unsigned band_ = 0; // the widest budget: the band around the diagonal that can stay within it
  std::size_t maxRows_ = 0;
  std::size_t rowCount_ = 0;
  bool stopped_ = false;
  std::uint32_t number_ = 0;

  unsigned char prefix_[kMaxDepth + 2] = {}; // the stored letters taken so far, from index 1
  Row rows_[kMaxDepth + 1] = {};
};

} // namespace verbalyn
