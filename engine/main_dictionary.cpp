// Loading a main dictionary image and walking its letter tree.
#include "engine/main_dictionary.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/dictionary_format.h"
#include "engine/host_file.h"
#include "engine/host_path.h"

namespace verbalyn {

namespace {

// Links consume no letter, so a hostile file can chain them into a cycle; a sound file never
// chains more than a couple.
constexpr unsigned kMaxConsecutiveLinks = 32;
// Sequential children nest SkipNode once per level; no sound tree is this deep.
constexpr unsigned kMaxSkipDepth = 1024;

// Size of the grouped table at `table`, with `available` bytes behind it; false when its
// header or entries run past them.
bool MeasureGroupedTable(const std::uint8_t* table, std::size_t available, std::size_t& size) {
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

unsigned ReferenceIndex(const std::uint8_t* field) {
  return (static_cast<unsigned>(field[0] & 0x7F) << 8) | field[1];
}

bool IsReference(const std::uint8_t* field) { return (field[0] & kLetterFieldReference) != 0; }

// Position of `letter` in a set, or -1. Sets are short and scanned on every step of a walk, so
// sixteen (or eight) letters are compared at once wherever that many bytes lie inside the block.
inline int FindLetter(const std::uint8_t* set, unsigned width, unsigned char letter, const std::uint8_t* blockEnd) {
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

constexpr std::size_t kNoEnd = SIZE_MAX;

// The end of a leaf or a link at `node` (which lies inside the area), kNoEnd when a link's
// bytes run past `size`, and 0 for an inner node. Most siblings skipped are leaves and links.
inline std::size_t ShortNodeEnd(const std::uint8_t* area, std::size_t node, std::size_t size) {
  const std::uint8_t h = area[node];
  if (h & NF_LEAF)
    return node + 1;
  if (h & NF_LINK) {
    const std::size_t end = node + ((h & NF_LONG) ? 3 : 2);
    return end <= size ? end : kNoEnd;
  }
  return 0;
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
  int capitals = 0, lower = 0, other = 0, length = 0;
  for (; word[length] != 0; ++length) {
    const unsigned char c = word[length];
    const std::uint8_t cls = CharClassTable[c];
    if (cls & CC_UPPER) {
      folded[length] = static_cast<unsigned char>(c | 0x20);
      ++capitals;
    } else {
      folded[length] = c;
      if (cls & CC_LETTER)
        ++lower;
      else
        ++other;
    }
  }
  folded[length] = 0;
  if (capitals + other == length)
    return CASE_LOWER | CASE_UPPER;
  if (capitals == 0)
    return CASE_LOWER;
  if (capitals == 1 && (CharClassTable[word[0]] & CC_UPPER))
    return CASE_LOWER | CASE_INITIAL;
  return CASE_MIXED;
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

  // The root: header, the optional skipped field, the first-letter field, the offset list.
  std::size_t p = 1;
  if (remaining < 1)
    return SC_ERR_MAIN_DICT;
  if (nodes[0] & kRootSkipField)
    p += 2;
  if (p + 2 > remaining)
    return SC_ERR_MAIN_DICT;
  const TableEntry first = GroupEntry(sets, ReferenceIndex(nodes + p));
  p += 2;
  if (first.bytes != nullptr && first.width > 1 &&
      4 * static_cast<std::size_t>(first.width - 1) > remaining - p)
    return SC_ERR_MAIN_DICT;

  if (!setsIndex_.Build(sets) || !stringsIndex_.Build(strings)) {
    Unload();
    return SC_ERR_MAIN_DICT;
  }
  image_ = std::move(block);
  imageSize_ = size;
  imageEnd_ = image_.get() + size;
  LetterSets = sets;
  LetterStrings = strings;
  NodeArea = nodes;
  nodeAreaSize_ = remaining;
  rootLetters_ = first;
  rootOffsets_ = p;
  roomyNodeEnd_ = remaining >= kLongestFixedNode ? remaining - kLongestFixedNode + 1 : 0;
  // Where each first letter's sub-tree begins: the first occurrence of a letter counts.
  for (std::uint64_t& at : firstLetterSubtree_)
    at = kNoSubtree;
  if (first.bytes != nullptr) {
    const std::uint64_t base = p + 4 * static_cast<std::uint64_t>(first.width > 0 ? first.width - 1 : 0);
    for (unsigned i = first.width; i-- > 0;) {
      firstLetterSubtree_[first.bytes[i]] = base + (i > 0 ? ReadLittle32(nodes + p + 4 * (i - 1)) : 0);
    }
  }
  firstLetterSubtree_[0] = kNoSubtree;
  loaded = 1;
  return SC_OK;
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
  imageSize_ = nodeAreaSize_ = roomyNodeEnd_ = 0;
  imageEnd_ = nullptr;
  LetterSets = LetterStrings = NodeArea = nullptr;
  rootLetters_ = {};
  rootOffsets_ = 0;
  setsIndex_.Clear();
  stringsIndex_.Clear();
  for (std::uint64_t& at : firstLetterSubtree_)
    at = kNoSubtree;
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

std::size_t MainDictionary::FirstLetterSubtree(unsigned char letter) const {
  const std::uint64_t at = firstLetterSubtree_[letter];
  return at == kNoSubtree ? SIZE_MAX : static_cast<std::size_t>(at);
}

unsigned short MainDictionary::Lookup(const unsigned char* word) const {
  // Not loaded, no first letters, the empty word: the table names no sub-tree for any of them.
  if (word == nullptr)
    return 0;
  const std::size_t subtree = FirstLetterSubtree(word[0]);
  return subtree != SIZE_MAX && MatchFrom<false, false>(subtree, word + 1, word) ? 1 : 0;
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

int MainDictionary::ChildLetterCount(const std::uint8_t* field) const {
  if (IsReference(field)) {
    const TableEntry set = setsIndex_.Entry(ReferenceIndex(field));
    return set.bytes ? static_cast<int>(set.width) : -1;
  }
  return field[1] != 0 ? 2 : 1;
}

template <bool kRemember, bool kNearEnd>
bool MainDictionary::MatchFrom(std::size_t node, const unsigned char* rest, const unsigned char* word,
                               unsigned links) const {
  const std::uint8_t* const area = NodeArea;
  const std::size_t size = nodeAreaSize_;
  // Away from the end of the area one check per node covers its header and fixed fields; the
  // last few bytes are walked with a check before every read.
  const auto fits = [&](std::size_t end) { return !kNearEnd || end <= size; };
  for (;;) {
    if constexpr (kNearEnd) {
      if (node >= size)
        return false;
    } else if (node >= roomyNodeEnd_) {
      return MatchFrom<kRemember, true>(node, rest, word, links);
    }
    const std::uint8_t h = area[node];
    std::size_t p = node + 1;

    if (h & NF_LEAF)
      return rest[0] != 0 && rest[0] == (h & 0x7F) && rest[1] == 0;

    if (h & NF_LINK) {
      if (++links > kMaxConsecutiveLinks)
        return false;
      if (h & NF_LONG) {
        if (!fits(p + 2))
          return false;
        node = (static_cast<std::size_t>(h & 0x1F) << 16) | ReadLittle16(area + p);
      } else {
        if (!fits(p + 1))
          return false;
        node = (static_cast<std::size_t>(h & 0x1F) << 8) | area[p];
      }
      continue;
    }

    if (rest[0] == 0)
      return (h & NF_END_HERE) != 0;

    if (h & NF_CHUNK) {
      if (!fits(p + 2))
        return false;
      const std::uint8_t* field = area + p;
      if (IsReference(field)) {
        const TableEntry chunk = stringsIndex_.Entry(ReferenceIndex(field));
        if (chunk.bytes == nullptr)
          return false;
        for (unsigned j = 0; j < chunk.width; ++j) {
          if (rest[j] == 0 || rest[j] != chunk.bytes[j])
            return false;
        }
        rest += chunk.width;
      } else {
        if (rest[0] != field[0])
          return false;
        ++rest;
        if (field[1] != 0) {
          if (rest[0] != field[1])
            return false;
          ++rest;
        }
      }
      p += 2;
      if (rest[0] == 0)
        return (h & NF_END_AFTER_CHUNK) != 0;
    }

    if (h & NF_FINALS) {
      if (!fits(p + 2))
        return false;
      const std::uint8_t* field = area + p;
      if (IsReference(field)) {
        const TableEntry finals = setsIndex_.Entry(ReferenceIndex(field));
        if (finals.bytes == nullptr)
          return false;
        if (FindLetter(finals.bytes, finals.width, rest[0], imageEnd_) >= 0)
          return rest[1] == 0;
      } else if (rest[0] == field[0] || (field[1] != 0 && rest[0] == field[1])) {
        return rest[1] == 0;
      }
      p += 2;
    }

    if (!(h & NF_CHILDREN))
      return false;
    if (!fits(p + 2))
      return false;
    const std::uint8_t* field = area + p;
    int index;
    unsigned count;
    if (IsReference(field)) {
      const TableEntry children = setsIndex_.Entry(ReferenceIndex(field));
      if (children.bytes == nullptr)
        return false;
      index = FindLetter(children.bytes, children.width, rest[0], imageEnd_);
      count = children.width;
    } else if (field[0] == rest[0]) {
      index = 0;
      count = field[1] != 0 ? 2 : 1;
    } else if (field[1] != 0 && field[1] == rest[0]) {
      index = 1;
      count = 2;
    } else {
      index = -1;
      count = 0;
    }
    if (index < 0)
      return false;
    p += 2;

    if (h & NF_SEQUENTIAL) {
      for (int skipped = 0; skipped < index; ++skipped) {
        if (p >= size)
          return false;
        std::size_t end = ShortNodeEnd(area, p, size);
        if (end == 0)
          end = NodeEnd(p, 0);
        if (end == kNoEnd)
          return false;
        p = end;
      }
      node = p;
    } else {
      const std::size_t listSize = 2 * static_cast<std::size_t>(count - 1);
      if (p + listSize > size)
        return false;
      node = p + listSize;
      if (index > 0)
        node += ReadLittle16(area + p + 2 * static_cast<std::size_t>(index - 1));
    }
    ++rest;
    links = 0;
    if constexpr (kRemember) {
      const std::size_t matched = static_cast<std::size_t>(rest - word);
      if (matched <= kMaxResumeDepth && resumeCount_ < kMaxResumeDepth && node < nodeAreaSize_)
        resume_[resumeCount_++] = {static_cast<std::uint32_t>(matched), static_cast<std::uint32_t>(node)};
    } else {
      (void)word;
    }
  }
}

bool MainDictionary::SkipNode(std::size_t node, std::size_t& end, unsigned depth) const {
  const std::size_t at = NodeEnd(node, depth);
  if (at == kNoEnd)
    return false;
  end = at;
  return true;
}

std::size_t MainDictionary::NodeEnd(std::size_t node, unsigned depth) const {
  const std::uint8_t* const area = NodeArea;
  const std::size_t size = nodeAreaSize_;
  for (;;) {
    if (depth > kMaxSkipDepth || node >= size)
      return kNoEnd;
    const std::uint8_t h = area[node];
    std::size_t p = node + 1;
    if (h & (NF_LEAF | NF_LINK))
      return ShortNodeEnd(area, node, size);
    if (h & NF_CHUNK)
      p += 2;
    if (h & NF_FINALS)
      p += 2;
    if (!(h & NF_CHILDREN))
      return p <= size ? p : kNoEnd;
    if (p + 2 > size)
      return kNoEnd;
    const int count = ChildLetterCount(area + p);
    if (count < 0)
      return kNoEnd;
    p += 2;
    if (count == 0) // a set of no letters leads nowhere: the node ends after its field
      return p;
    if (h & NF_SEQUENTIAL) {
      for (int child = 0; child < count; ++child) {
        if (p >= size || depth + 1 > kMaxSkipDepth)
          return kNoEnd;
        std::size_t end = ShortNodeEnd(area, p, size);
        if (end == 0)
          end = NodeEnd(p, depth + 1);
        if (end == kNoEnd)
          return kNoEnd;
        p = end;
      }
      return p;
    }
    // Only the last child's extent matters: follow it without recursing.
    const std::size_t listSize = 2 * static_cast<std::size_t>(count - 1);
    if (p + listSize > size)
      return kNoEnd;
    node = p + listSize;
    if (count >= 2)
      node += ReadLittle16(area + p + 2 * static_cast<std::size_t>(count - 2));
    ++depth;
  }
}

} // namespace verbalyn
