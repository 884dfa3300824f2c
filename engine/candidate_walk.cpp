// The candidate walk: a depth-first walk of the letter tree with one Damerau distance row per
// letter taken. Every read goes through the node decoder, so a damaged file ends a branch.
#include "engine/candidate_walk.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/char_classes.h"

namespace verbalyn {

namespace {

unsigned char Fold(unsigned char c) {
  return (CharClassTable[c] & CC_UPPER) && c != 0 ? static_cast<unsigned char>(c | 0x20) : c;
}

} // namespace

bool CandidateWalk::Run(const unsigned char* typed, const WalkBudget& budget, CandidateSink& sink) {
  rowCount_ = 0;
  stopped_ = false;
  number_ = 0;
  sink_ = &sink;
  length_ = typed != nullptr ? std::strlen(reinterpret_cast<const char*>(typed)) : 0;
  if (length_ == 0 || length_ > kMaxTypedLength || !dictionary_.IsLoaded())
    return true;
  std::memcpy(typed_ + 1, typed, length_);
  for (std::size_t j = 1; j <= length_; ++j)
    positions_[typed_[j]] |= 1u << (j - 1);
  band_ = std::min(std::max(budget.edits, budget.editsOtherFirstLetter), kMaxEdits);
  maxRows_ = budget.maxRows;
  typedBeginning_ = std::min(budget.typedBeginning, length_);
  // Row 0: the empty prefix is j edits from the first j typed letters.
  mask_ = (1u << length_) - 1u;
  rows_[0] = {mask_, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(length_ <= band_ ? length_ : kOutOfBudget),
              0,     0};

  const bool numbered = numbering_ != nullptr && numbering_->IsKnown();
  const LetterRun root = decoder_.RootLetters();
  for (unsigned i = 0; i < root.count && !stopped_; ++i) {
    if (!root.IsFirstOccurrence(i))
      continue;
    const std::uint8_t letter = root.bytes[i];
    const std::size_t subtree = decoder_.RootSubtree(letter);
    const std::uint32_t end = numbered ? number_ + CountOf(subtree) : 0;
    const unsigned char first = Fold(letter);
    const bool likely = first == typed_[1] ||
                        (first >= 'a' && first <= 'z' && ((budget.alsoFirstLetters >> (first - 'a')) & 1u));
    const unsigned edits = std::min(likely ? budget.edits : budget.editsOtherFirstLetter, band_);
    if ((!likely && budget.onlyFullBranches) || (typedBeginning_ > 0 && first != typed_[1])) {
      number_ = end;
      continue;
    }
    const WordNumbering::Lengths rest = numbered ? numbering_->LengthsOf(subtree) : WordNumbering::Lengths{};
    SetBudget(edits);
    if (subtree != kNoNode && Push(letter, 0, rest) <= edits)
      Walk(subtree, 1, edits);
    number_ = end;
  }
  for (std::size_t j = 1; j <= length_; ++j)
    positions_[typed_[j]] = 0;
  sink_ = nullptr;
  return !stopped_;
}

unsigned CandidateWalk::Push(std::uint8_t letter, std::size_t depth, WordNumbering::Lengths rest) {
  if (depth + 1 > kMaxDepth || rowCount_ >= maxRows_) {
    stopped_ = stopped_ || rowCount_ >= maxRows_;
    return kOutOfBudget;
  }
  ++rowCount_;
  const std::size_t i = depth + 1;
  const unsigned char a = Fold(letter);
  prefix_[i] = letter;
  const Row& up = rows_[depth];
  Row& row = rows_[i];
  // One step of Myers' bit-parallel distance with Hyyro's swap term: bit j - 1 of vp / vn says
  // the distance rises / falls from typed position j - 1 to j.
  const std::uint32_t matches = positions_[a];
  const std::uint32_t swap = ((~up.d0 & matches) << 1) & up.matches;
  const std::uint32_t x = matches | up.vn;
  const std::uint32_t d0 = ((((x & up.vp) + up.vp) ^ up.vp) | x | swap) & mask_;
  const std::uint32_t hp = up.vn | ~(d0 | up.vp);
  const std::uint32_t hn = up.vp & d0;
  const std::uint32_t carry = (hp << 1) | 1u; // the distance to the empty typed word grows by one
  row.vp = ((hn << 1) | ~(d0 | carry)) & mask_;
  row.vn = carry & d0 & mask_;
  row.d0 = d0;
  row.matches = matches;
  // The row's least value lies within the band around the diagonal: farther cells are at least
  // their distance from it, which passes the budget. The value at the band's low edge follows
  // from the row above by one step down and at most one step along.
  const std::size_t lo = i > band_ ? i - band_ : 0;
  if (lo > length_)
    return kOutOfBudget;
  const std::size_t hi = std::min(length_, i + band_);
  int value = up.low == 0 ? static_cast<int>(i)
                          : up.edge + static_cast<int>((hp >> (up.low - 1)) & 1u) -
                                static_cast<int>((hn >> (up.low - 1)) & 1u);
  if (lo > up.low)
    value += static_cast<int>((row.vp >> up.low) & 1u) - static_cast<int>((row.vn >> up.low) & 1u);
  row.low = static_cast<std::uint8_t>(lo);
  row.edge = static_cast<std::int16_t>(value);
  // Cell j can still end a word with the distance it holds only when the words below have
  // about length_ - j more letters: each letter more or fewer costs an edit.
  const int fewest = static_cast<int>(length_) - rest.longest; // cells before it need more letters
  const int most = static_cast<int>(length_) - rest.shortest;  // cells after it fewer
  auto withGap = [fewest, most](int cell, int value) {
    return value + std::max({0, fewest - cell, cell - most});
  };
  // Which cells are within budget, and below it: they decide which letters the next row can
  // take at all (see MayTake).
  const int budget = static_cast<int>(budget_);
  std::uint32_t reach = value <= budget ? 1u << lo : 0u;
  std::uint32_t room = value < budget ? 1u << lo : 0u;
  int least = withGap(static_cast<int>(lo), value);
  for (std::size_t j = lo; j < hi; ++j) {
    value += static_cast<int>((row.vp >> j) & 1u) - static_cast<int>((row.vn >> j) & 1u);
    reach |= static_cast<std::uint32_t>(value <= budget) << (j + 1);
    room |= static_cast<std::uint32_t>(value < budget) << (j + 1);
    least = std::min(least, withGap(static_cast<int>(j + 1), value));
  }
  row.reach = reach;
  row.reachWithRoom = room;
  row.last = static_cast<std::uint8_t>(hi == length_ ? std::min(value, static_cast<int>(kOutOfBudget))
                                                     : kOutOfBudget);
  return static_cast<unsigned>(least);
}

unsigned CandidateWalk::Distance(std::size_t depth) const { return rows_[depth].last; }

void CandidateWalk::SetBudget(unsigned budget) {
  budget_ = budget;
  // Row 0 holds j in cell j.
  const std::size_t within = std::min<std::size_t>(budget, length_);
  rows_[0].reach = (2u << within) - 1u;
  rows_[0].reachWithRoom = budget > 0 ? (2u << std::min<std::size_t>(budget - 1, length_)) - 1u : 0u;
}

std::uint32_t CandidateWalk::NextCells(std::size_t depth) const {
  // With a cell below budget, a letter left out of the typed word keeps the next row within it.
  const Row& row = rows_[depth];
  if (row.reachWithRoom != 0)
    return kAnyLetter;
  // Otherwise only a letter that matches on from a cell within budget, or the second of two
  // swapped letters from a cell with room for the swap, can.
  std::uint32_t next = row.reach;
  if (depth > 0)
    next |= rows_[depth - 1].reachWithRoom & (row.matches >> 1);
  return next & mask_;
}

bool CandidateWalk::MayTake(std::uint8_t letter, std::size_t depth) const {
  if (depth < typedBeginning_)
    return Fold(letter) == typed_[depth + 1];
  const std::uint32_t next = NextCells(depth);
  return next == kAnyLetter || (positions_[Fold(letter)] & next) != 0;
}

unsigned CandidateWalk::WordEndDistance(std::uint8_t letter, std::size_t depth) {
  const Row& up = rows_[depth];
  // Only a row that knows its last cell gives the next one's in a step.
  if (up.last == kOutOfBudget || depth + 1 > kMaxDepth || rowCount_ >= maxRows_)
    return Push(letter, depth) == kOutOfBudget ? kOutOfBudget : Distance(depth + 1);
  ++rowCount_;
  prefix_[depth + 1] = letter;
  const std::uint32_t matches = positions_[Fold(letter)];
  const std::uint32_t swap = ((~up.d0 & matches) << 1) & up.matches;
  const std::uint32_t x = matches | up.vn;
  const std::uint32_t d0 = ((((x & up.vp) + up.vp) ^ up.vp) | x | swap) & mask_;
  const std::uint32_t hp = up.vn | ~(d0 | up.vp);
  const std::uint32_t hn = up.vp & d0;
  const unsigned last = static_cast<unsigned>(length_ - 1);
  return up.last + ((hp >> last) & 1u) - ((hn >> last) & 1u);
}

void CandidateWalk::OfferIfClose(std::size_t depth, unsigned budget) {
  OfferWord(depth, Distance(depth), budget);
}

void CandidateWalk::OfferWord(std::size_t depth, unsigned distance, unsigned budget) {
  if (distance <= budget) {
    prefix_[depth + 1] = 0;
    sink_->Offer({prefix_ + 1, depth, distance, number_});
  }
  ++number_;
}

void CandidateWalk::Walk(std::size_t node, std::size_t depth, unsigned budget) {
  // number_ is the number of the sub-tree's first word; a child's is found from it, so a walk
  // may leave a node anywhere.
  const std::uint32_t start = number_;
  const bool numbered = numbering_ != nullptr && numbering_->IsKnown();
  DecodedNode n;
  if (stopped_ || !decoder_.Decode(node, n))
    return;
  if (n.IsLeaf()) {
    if (n.LeafLetter() != 0 && MayTake(n.LeafLetter(), depth))
      OfferWord(depth + 1, WordEndDistance(n.LeafLetter(), depth), budget);
    return;
  }
  if (n.EndsHere())
    OfferIfClose(depth, budget);
  if (n.HasChunk()) {
    if (!n.chunk.Valid())
      return;
    for (unsigned j = 0; j < n.chunk.count; ++j) {
      if (n.chunk.bytes[j] == 0 || !MayTake(n.chunk.bytes[j], depth) ||
          Push(n.chunk.bytes[j], depth) > budget)
        return;
      ++depth;
    }
    if (n.chunk.count > 0 && n.EndsAfterChunk())
      OfferIfClose(depth, budget);
  }
  LetterBits finals; // a letter that ends a word here leads to no child as well
  if (n.HasFinals()) {
    if (!n.finals.Valid())
      return;
    for (unsigned j = 0; j < n.finals.count; ++j) {
      const std::uint8_t c = n.finals.bytes[j];
      if (c == 0 || finals.Has(c))
        continue; // sets are matched at the first place a letter appears
      finals.Add(c);
      if (MayTake(c, depth))
        OfferWord(depth + 1, WordEndDistance(c, depth), budget);
      else
        ++number_;
    }
  }
  if (n.HasChildren() && n.children.Valid()) {
    LetterBits seen;
    // An offset list gives any child directly; sequential children lie one behind the other.
    const bool direct = !n.IsSequential();
    // In a row without room only a few letters can follow: with an offset list they are looked
    // up among the child letters rather than every child tried.
    if (direct && depth >= typedBeginning_ && NextCells(depth) != kAnyLetter) {
      WalkFewChildren(n, finals, depth, budget, start);
      return;
    }
    std::size_t child = kNoNode;
    for (unsigned i = 0; i < n.children.count && !stopped_; ++i) {
      if (!direct && (child = decoder_.Child(n, i, child)) == kNoNode)
        break;
      const std::uint8_t c = n.children.bytes[i];
      if (c == 0 || seen.Has(c))
        continue;
      seen.Add(c);
      if (finals.Has(c))
        continue;
      if (MayTake(c, depth)) {
        if (direct && (child = decoder_.Child(n, i, kNoNode)) == kNoNode)
          break;
        const WordNumbering::Lengths rest =
            numbered ? numbering_->LengthsOf(child) : WordNumbering::Lengths{};
        if (Push(c, depth, rest) <= budget) {
          number_ = start + NumberBefore(child);
          Walk(child, depth + 1, budget);
        }
      }
    }
  }
}

void CandidateWalk::WalkFewChildren(const DecodedNode& n, const LetterBits& finals, std::size_t depth,
                                    unsigned budget, std::uint32_t start) {
  const std::uint32_t next = NextCells(depth);
  const LetterRun& letters = n.children;
  // The places of the letters that can follow, in the order of the children. A letter counts
  // where it first appears, in either case.
  unsigned places[2 * kRowSize];
  unsigned count = 0;
  for (std::size_t k = 0; k < length_; ++k) {
    if (!((next >> k) & 1u))
      continue;
    const unsigned char wanted = typed_[k + 1];
    const unsigned char capital =
        (wanted & 0x20) && (CharClassTable[wanted ^ 0x20] & CC_UPPER) ? wanted ^ 0x20 : wanted;
    for (const unsigned char letter : {wanted, capital}) {
      const void* at = std::memchr(letters.bytes, letter, letters.count);
      if (at == nullptr)
        continue;
      const unsigned place = static_cast<unsigned>(static_cast<const std::uint8_t*>(at) - letters.bytes);
      unsigned slot = count;
      while (slot > 0 && places[slot - 1] > place)
        --slot;
      if (slot > 0 && places[slot - 1] == place)
        continue;
      std::memmove(places + slot + 1, places + slot, (count - slot) * sizeof places[0]);
      places[slot] = place;
      ++count;
    }
  }
  const bool numbered = numbering_ != nullptr && numbering_->IsKnown();
  for (unsigned p = 0; p < count && !stopped_; ++p) {
    const unsigned place = places[p];
    const std::uint8_t c = letters.bytes[place];
    if (finals.Has(c))
      continue;
    const std::size_t child = decoder_.Child(n, place, kNoNode);
    if (child == kNoNode)
      return;
    const WordNumbering::Lengths rest = numbered ? numbering_->LengthsOf(child) : WordNumbering::Lengths{};
    if (Push(c, depth, rest) > budget)
      continue;
    number_ = start + NumberBefore(child);
    Walk(child, depth + 1, budget);
  }
}

} // namespace verbalyn
