// Loading a main dictionary image and walking its letter tree.
#include "engine/main_dictionary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "engine/dictionary_format.h"
#include "engine/host_file.h"
#include "engine/host_path.h"
#include "engine/node_decoder.h"

namespace verbalyn {

namespace {

// Size of the grouped table at `table`, with `available` bytes behind it; false when its
// header or entries run past them.
[[nodiscard]] bool MeasureGroupedTable(const std::uint8_t* table, std::size_t available, std::size_t& size) {
  if (available < 1)
    return false;
  const unsigned groups = table[0];
  const std::size_t headerSize = 1 + 3 * static_cast<std::size_t>(groups);
  if (headerSize > available)
    return false;
  std::uint64_t total = headerSize;
  for (unsigned g = 0; g < groups; ++g) {
    const std::uint64_t width = table[1 + g];
    const std::uint64_t count = ReadLittle16(table + 1 + groups + 2 * g);
    total += width * count; // at most 255 · 65535 · 255 in all: no overflow
  }
  if (total > available)
    return false;
  size = static_cast<std::size_t>(total);
  return true;
}

} // namespace

MainDictionary::MainDictionary(const char16_t* dictionaryPath) {
  if (dictionaryPath != nullptr) {
    const std::size_t length = Utf16Length(dictionaryPath, SC_MAX_PATH);
    if (length < SC_MAX_PATH)
      std::memcpy(path, dictionaryPath, length * sizeof(char16_t));
  }
  for (unsigned c = 1; c < 256; ++c) {
    if (CharClassTable[c] & (CC_LETTER | CC_DIGIT | CC_JOINER))
      alphabet[alphabetSize++] = static_cast<unsigned char>(c);
  }
  Unload();
}

int MainDictionary::FoldWord(const unsigned char* word, unsigned char* folded) {
  // A letter without a capital is in place in a word of capitals ("GROß") and in a lower-case
  // one alike: the table counts it with neither.
  unsigned capitals = 0, lower = 0;
  std::size_t length = 0;
  for (; word[length] != 0; ++length) {
    const std::uint16_t fold = FoldTable[word[length]];
    folded[length] = static_cast<unsigned char>(fold);
    capitals += (fold & kFoldsCapital) != 0;
    lower |= fold;
  }
  folded[length] = 0;
  return FoldCaseClass(capitals, (lower & kFoldsLower) != 0, (FoldTable[word[0]] & kFoldsCapital) != 0);
}

unsigned short MainDictionary::Load() {
  Unload();
  std::unique_ptr<std::uint8_t[]> block;
  std::size_t size = 0;
  if (path[0] == 0 || !ReadWholeFile(path, FileSharing::SharedRead, block, size))
    return SC_ERR_MAIN_DICT;
  return Adopt(std::move(block), size);
}

unsigned short MainDictionary::Adopt(std::unique_ptr<std::uint8_t[]> block, std::size_t size) {
  Unload();
  static std::atomic<std::uint64_t> images{0};
  imageStamp_ = ++images;
  if (!block || size < kDictionaryHeaderSize)
    return SC_ERR_MAIN_DICT;
  const std::uint8_t* sets = block.get() + kDictionaryHeaderSize;
  std::size_t remaining = size - kDictionaryHeaderSize;
  std::size_t setsSize = 0, stringsSize = 0;
  if (!MeasureGroupedTable(sets, remaining, setsSize))
    return SC_ERR_MAIN_DICT;
  const std::uint8_t* strings = sets + setsSize;
  remaining -= setsSize;
  if (!MeasureGroupedTable(strings, remaining, stringsSize))
    return SC_ERR_MAIN_DICT;
  const std::uint8_t* nodes = strings + stringsSize;
  remaining -= stringsSize;

  // The root's first-letter field and the offsets of their sub-trees.
  if (remaining < 1 || RootOffsetList(nodes[0]) > remaining)
    return SC_ERR_MAIN_DICT;
  const TableEntry first = GroupEntry(sets, TableReferenceIndex(nodes + RootLettersField(nodes[0])));
  if (first.bytes != nullptr && RootEnd(nodes[0], first.width) > remaining)
    return SC_ERR_MAIN_DICT;

  if (!setsIndex_.Build(sets) || !stringsIndex_.Build(strings)) {
    Unload();
    return SC_ERR_MAIN_DICT;
  }
  setHeads_.reset(new (std::nothrow) std::uint8_t[kSetHeadSize * setsIndex_.count + 1]());
  if (!setHeads_) {
    Unload();
    return SC_ERR_MAIN_DICT;
  }
  for (unsigned i = 0; i < setsIndex_.count; ++i) {
    const TableEntry set = setsIndex_.Entry(i);
    std::memcpy(setHeads_.get() + kSetHeadSize * i, set.bytes,
                set.width < kSetHeadSize ? set.width : kSetHeadSize);
  }
  image_ = std::move(block);
  imageSize_ = size;
  LetterSets = sets;
  LetterStrings = strings;
  NodeArea = nodes;
  nodeAreaSize_ = remaining;
  rootLetters_ = first;
  // Where each first letter's sub-tree begins: the first occurrence of a letter counts.
  for (std::uint64_t& at : firstLetterSubtree_)
    at = kNoSubtree;
  for (unsigned i = first.width; i-- > 0;)
    firstLetterSubtree_[first.bytes[i]] = RootSubtreeAt(nodes, first.width, i);
  firstLetterSubtree_[0] = kNoSubtree;
  BuildPairStates();
  loaded = 1;
  return SC_OK;
}

void MainDictionary::BuildPairStates() {
  std::memset(pairRow_, kNoPairRow, sizeof pairRow_);
  std::memset(pairColumn_, 0, sizeof pairColumn_);
  pairRows_ = pairColumns_ = 0;
  pairStates_.reset();
  const NodeDecoder decoder(*this);
  // A first-letter node whose step on the second letter looks at that letter alone.
  const auto decides = [&](std::size_t node, DecodedNode& d) {
    return decoder.Decode(node, d) && !d.IsLeaf() && !d.HasChunk() && (!d.HasFinals() || d.finals.Valid()) &&
           (!d.HasChildren() || d.children.Valid());
  };
  // Rows for the first letters; columns for the letters those nodes name.
  unsigned rows = 0;
  unsigned columns = 1;
  for (unsigned c = 1; c < 256; ++c) {
    const std::uint64_t node = firstLetterSubtree_[c];
    if (node > kMaxPairStateNode)
      continue;
    pairRow_[c] = static_cast<std::uint8_t>(rows++);
    DecodedNode d;
    if (!decides(node, d))
      continue;
    for (const LetterRun& run : {d.finals, d.children}) {
      for (unsigned i = 0; i < run.count; ++i) {
        const std::uint8_t letter = run.bytes[i];
        if (letter != 0 && pairColumn_[letter] == 0)
          pairColumn_[letter] = static_cast<std::uint8_t>(columns++);
      }
    }
  }
  if (rows == 0)
    return;
  pairStates_.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(rows) * columns]);
  if (!pairStates_) {
    std::memset(pairRow_, kNoPairRow, sizeof pairRow_);
    std::memset(pairColumn_, 0, sizeof pairColumn_);
    return;
  }
  pairRows_ = rows;
  pairColumns_ = columns;
  for (unsigned c = 1; c < 256; ++c) {
    if (pairRow_[c] == kNoPairRow)
      continue;
    const std::size_t node = static_cast<std::size_t>(firstLetterSubtree_[c]);
    std::uint32_t* const row = pairStates_.get() + static_cast<std::size_t>(pairRow_[c]) * columns;
    const std::uint32_t undecided = static_cast<std::uint32_t>(node << 2) | 1;
    DecodedNode d;
    if (!decides(node, d)) {
      std::fill(row, row + columns, undecided);
      continue;
    }
    // A letter in neither set begins no word here; a final letter ends the word or fails it,
    // which the walk decides on the letters after it.
    // The first occurrence of a letter counts, and the final letters before the children.
    std::fill(row, row + columns, 0u);
    bool decided[256] = {};
    decided[0] = true;
    for (unsigned i = 0; i < d.finals.count; ++i) {
      const std::uint8_t letter = d.finals.bytes[i];
      if (letter != 0)
        row[pairColumn_[letter]] = undecided;
      decided[letter] = true;
    }
    // Sequential children are found by skipping the ones before them, at a cost that grows with
    // the bytes skipped: beyond kMaxPairSkip (a sound file's first-letter nodes skip under 2 KB)
    // the walk is left to find them, so that a hostile file cannot make every load pay for it.
    std::size_t child = kNoNode;
    for (unsigned i = 0; i < d.children.count; ++i) {
      if (child != kNoNode && d.IsSequential() && child - d.childrenAt > kMaxPairSkip)
        child = kNoNode;
      else
        child = decoder.Child(d, i, child);
      const std::uint8_t letter = d.children.bytes[i];
      if (decided[letter])
        continue;
      decided[letter] = true;
      row[pairColumn_[letter]] =
          child <= kMaxPairStateNode ? static_cast<std::uint32_t>(child << 2) | 2 : undecided;
    }
  }
}

bool MainDictionary::EntryIndex::Build(const std::uint8_t* grouped) {
  const unsigned groups = grouped[0];
  std::size_t total = 0;
  for (unsigned g = 0; g < groups; ++g)
    total += ReadLittle16(grouped + 1 + groups + 2 * g);
  const unsigned nameable = total < kMaxTableIndex + 1 ? static_cast<unsigned>(total) : kMaxTableIndex + 1;
  entries.reset(nameable > 0 ? new (std::nothrow) std::uint32_t[nameable] : nullptr);
  if (nameable > 0 && !entries)
    return false;
  unsigned index = 0;
  std::uint32_t offset = 1 + 3 * groups;
  for (unsigned g = 0; g < groups && index < nameable; ++g) {
    const std::uint32_t width = grouped[1 + g];
    const unsigned entriesOfGroup = ReadLittle16(grouped + 1 + groups + 2 * g);
    for (unsigned j = 0; j < entriesOfGroup && index < nameable; ++j, offset += width)
      entries[index++] = (offset << 8) | width;
  }
  count = nameable;
  table = grouped;
  return true;
}

void MainDictionary::EntryIndex::Clear() {
  entries.reset();
  count = 0;
  table = nullptr;
}

void MainDictionary::Unload() {
  image_.reset();
  imageSize_ = nodeAreaSize_ = 0;
  LetterSets = LetterStrings = NodeArea = nullptr;
  rootLetters_ = {};
  setsIndex_.Clear();
  stringsIndex_.Clear();
  setHeads_.reset();
  for (std::uint64_t& at : firstLetterSubtree_)
    at = kNoSubtree;
  std::memset(pairRow_, kNoPairRow, sizeof pairRow_);
  pairStates_.reset();
  pairRows_ = pairColumns_ = 0;
  resumeCount_ = 0;
  lastWord_[0] = 0;
  loaded = 0;
}

MainDictionary::TableEntry MainDictionary::GroupEntry(const std::uint8_t* table, unsigned index) {
  const unsigned groups = table[0];
  const std::uint8_t* entries = table + 1 + 3 * groups;
  unsigned start = 0;
  for (unsigned g = 0; g < groups; ++g) {
    const unsigned count = ReadLittle16(table + 1 + groups + 2 * g);
    const unsigned width = table[1 + g];
    if (index < start + count)
      return {entries + static_cast<std::size_t>(width) * (index - start), width};
    entries += static_cast<std::size_t>(width) * count;
    start += count;
  }
  return {};
}

std::size_t MainDictionary::PairStatesSize() const {
  return pairStates_ ? sizeof(std::uint32_t) * pairRows_ * pairColumns_ : 0;
}

std::size_t MainDictionary::LoadTablesSize() const {
  const std::size_t heads = setHeads_ ? kSetHeadSize * setsIndex_.count + 1 : 0;
  return sizeof(std::uint32_t) * (setsIndex_.count + stringsIndex_.count) + heads + PairStatesSize();
}

std::size_t MainDictionary::FirstLetterSubtree(unsigned char letter) const {
  const std::uint64_t at = firstLetterSubtree_[letter];
  return at == kNoSubtree ? SIZE_MAX : static_cast<std::size_t>(at);
}

unsigned short MainDictionary::Lookup(const unsigned char* word) const {
  // Not loaded, no first letters, the empty word: the table names no sub-tree for any of them.
  if (word == nullptr)
    return 0;
  // One walk for both ways in, so that it is inlined here.
  std::size_t node;
  const unsigned char* rest;
  const unsigned row = pairRow_[word[0]];
  if (row != kNoPairRow && word[1] != 0) {
    const std::uint32_t state = pairStates_[row * pairColumns_ + pairColumn_[word[1]]];
    if ((state & 3) == 0)
      return 0;
    node = state >> 2;
    rest = word + (state & 3);
  } else {
    node = FirstLetterSubtree(word[0]);
    if (node == SIZE_MAX)
      return 0;
    rest = word + 1;
  }
  return MatchFrom<false, false>(node, rest, word) ? 1 : 0;
}

unsigned short MainDictionary::LookupNear(const unsigned char* word) const {
  if (NodeArea == nullptr || word == nullptr || word[0] == 0 || rootLetters_.bytes == nullptr)
    return 0;
  // Resume within the beginning this word shares with the last one.
  std::uint32_t shared = 0;
  while (shared < kMaxResumeDepth && word[shared] != 0 && word[shared] == lastWord_[shared])
    ++shared;
  std::uint32_t copied = shared;
  for (; copied < kMaxResumeDepth && word[copied] != 0; ++copied)
    lastWord_[copied] = word[copied];
  lastWord_[copied] = 0;
  while (resumeCount_ > 0 && resume_[resumeCount_ - 1].matched > shared)
    --resumeCount_;
  if (resumeCount_ > 0) {
    const ResumePoint& from = resume_[resumeCount_ - 1];
    return MatchFrom<true, false>(from.node, word + from.matched, word) ? 1 : 0;
  }
  const std::size_t subtree = FirstLetterSubtree(word[0]);
  if (subtree == SIZE_MAX)
    return 0;
  if (subtree < nodeAreaSize_)
    resume_[resumeCount_++] = {1, static_cast<std::uint32_t>(subtree)};
  return MatchFrom<true, false>(subtree, word + 1, word) ? 1 : 0;
}

template <bool kRemember>
bool MainDictionary::MatchNearEnd(std::size_t node, const unsigned char* rest,
                                  const unsigned char* word) const {
  return MatchFrom<kRemember, true>(node, rest, word);
}

template <bool kRemember, bool kNearEnd>
bool MainDictionary::MatchFrom(std::size_t node, const unsigned char* rest, const unsigned char* word) const {
  const NodeDecoder decoder(*this);
  NodeHeader n;
  for (;;) {
    // Each field is read only when the word gets to it, so one that the end of the area cuts
    // off fails only the words that reach it. Away from the end of the area one check covers a
    // node's fields; near it this step is taken again by the walk that checks every field.
    if (!decoder.Locate<!kNearEnd>(node, n)) [[unlikely]]
      return !kNearEnd && MatchNearEnd<kRemember>(node, rest, word);
    if (n.IsLeaf())
      return rest[0] != 0 && rest[0] == n.LeafLetter() && rest[1] == 0;
    if (rest[0] == 0)
      return n.EndsHere();

    auto fields = decoder.Fields<kNearEnd>(n);
    if (n.HasChunk()) {
      const int matched = fields.MatchChunk(rest);
      if (matched < 0)
        return false;
      rest += matched;
      if (rest[0] == 0)
        return n.EndsAfterChunk();
    }

    if (n.HasFinals()) {
      const int found = fields.FindFinal(rest[0]);
      if (found < 0)
        return false;
      if (found > 0)
        return rest[1] == 0;
    }

    if (!n.HasChildren())
      return false;
    const int index = fields.FindChildLetter(rest[0]);
    if (index < 0)
      return false;
    if (!fields.Child(n.IsSequential(), static_cast<unsigned>(index), node))
      return false;
    ++rest;
    if constexpr (kRemember) {
      const std::size_t matched = static_cast<std::size_t>(rest - word);
      if (matched <= kMaxResumeDepth && resumeCount_ < kMaxResumeDepth && node < nodeAreaSize_)
        resume_[resumeCount_++] = {static_cast<std::uint32_t>(matched), static_cast<std::uint32_t>(node)};
    } else {
      (void)word;
    }
  }
}

} // namespace verbalyn
