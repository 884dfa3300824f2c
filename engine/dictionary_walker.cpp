// Depth-first walks over the letter tree with the same reading rules as Lookup.
#include "engine/dictionary_walker.h"

#include <string>
#include <vector>

#include "engine/dictionary_format.h"

namespace verbalyn {

namespace {

constexpr unsigned kMaxConsecutiveLinks = 32;

struct Letters {
  const std::uint8_t* bytes = nullptr;
  unsigned count = 0;
  std::uint8_t literal[2] = {};
};

// The letters a field names; false when a reference names no entry.
bool ReadLetters(const std::uint8_t* field, const std::uint8_t* table, Letters& letters) {
  if (field[0] & kLetterFieldReference) {
    const auto entry = MainDictionary::GroupEntry(table, ((field[0] & 0x7Fu) << 8) | field[1]);
    if (entry.bytes == nullptr)
      return false;
    letters.bytes = entry.bytes;
    letters.count = entry.width;
    return true;
  }
  letters.literal[0] = field[0];
  letters.literal[1] = field[1];
  letters.bytes = letters.literal;
  letters.count = field[1] != 0 ? 2 : 1;
  return true;
}

bool FirstOccurrence(const Letters& letters, unsigned i) {
  for (unsigned j = 0; j < i; ++j) {
    if (letters.bytes[j] == letters.bytes[i])
      return false;
  }
  return letters.bytes[i] != 0; // a NUL never matches a letter of a word
}

bool Contains(const Letters& letters, std::uint8_t c) {
  for (unsigned j = 0; j < letters.count; ++j) {
    if (letters.bytes[j] == c)
      return true;
  }
  return false;
}

struct Root {
  Letters letters;
  std::size_t subtreeBase = 0;
  std::size_t offsets = 0;
  bool empty = true;
};

Root ReadRoot(const MainDictionary& d) {
  Root root;
  std::size_t p = (d.NodeArea[0] & kRootSkipField) ? 3 : 1;
  const auto entry = MainDictionary::GroupEntry(d.LetterSets, ((d.NodeArea[p] & 0x7Fu) << 8) | d.NodeArea[p + 1]);
  if (entry.bytes == nullptr || entry.width == 0)
    return root;
  root.letters.bytes = entry.bytes;
  root.letters.count = entry.width;
  root.offsets = p + 2;
  root.subtreeBase = root.offsets + 4 * static_cast<std::size_t>(entry.width - 1);
  root.empty = false;
  return root;
}

std::size_t RootSubtree(const MainDictionary& d, const Root& root, unsigned i) {
  return root.subtreeBase + (i > 0 ? ReadLittle32(d.NodeArea + root.offsets + 4 * (i - 1)) : 0);
}

class WordWalker {
public:
  WordWalker(const MainDictionary& d, const std::function<void(std::string_view)>& visit, std::size_t maxLength)
      : d_(d), visit_(visit), maxLength_(maxLength) {}

  bool Walk(std::size_t node, unsigned depth);
  std::string word;

private:
  void Emit() { visit_(word); }
  const MainDictionary& d_;
  const std::function<void(std::string_view)>& visit_;
  std::size_t maxLength_;
};

bool WordWalker::Walk(std::size_t node, unsigned depth) {
  const std::uint8_t* area = d_.NodeArea;
  const std::size_t size = d_.NodeAreaSize();
  if (word.size() > maxLength_ || depth > 4 * maxLength_)
    return false;
  for (unsigned links = 0;; ++links) {
    if (node >= size || links > kMaxConsecutiveLinks)
      return false;
    const std::uint8_t h = area[node];
    if (!(h & NF_LINK) || (h & NF_LEAF))
      break;
    if (h & NF_LONG) {
      if (node + 3 > size)
        return false;
      node = (static_cast<std::size_t>(h & 0x1F) << 16) | ReadLittle16(area + node + 1);
    } else {
      if (node + 2 > size)
        return false;
      node = (static_cast<std::size_t>(h & 0x1F) << 8) | area[node + 1];
    }
  }
  const std::uint8_t h = area[node];
  std::size_t p = node + 1;
  const std::size_t prefixLength = word.size();
  if (h & NF_LEAF) {
    if ((h & 0x7F) != 0) {
      word.push_back(static_cast<char>(h & 0x7F));
      Emit();
      word.resize(prefixLength);
    }
    return true;
  }
  if (h & NF_END_HERE)
    Emit();
  bool alive = true; // false once a chunk can match no word
  if (h & NF_CHUNK) {
    if (p + 2 > size)
      return false;
    Letters chunk;
    if (!ReadLetters(area + p, d_.LetterStrings, chunk))
      return true; // Lookup answers "not found" below here, which is no damage to report
    for (unsigned j = 0; j < chunk.count; ++j) {
      if (chunk.bytes[j] == 0)
        alive = false;
      word.push_back(static_cast<char>(chunk.bytes[j]));
    }
    p += 2;
    if (alive && chunk.count > 0 && (h & NF_END_AFTER_CHUNK))
      Emit();
  }
  Letters finals;
  bool finalsValid = false;
  if (h & NF_FINALS) {
    if (p + 2 > size)
      return false;
    finalsValid = ReadLetters(area + p, d_.LetterSets, finals);
    if (!finalsValid)
      alive = false; // Lookup fails every longer word at this field
    p += 2;
    for (unsigned j = 0; alive && j < finals.count; ++j) {
      if (FirstOccurrence(finals, j)) {
        word.push_back(static_cast<char>(finals.bytes[j]));
        Emit();
        word.pop_back();
      }
    }
  }
  if (alive && (h & NF_CHILDREN)) {
    if (p + 2 > size)
      return false;
    Letters children;
    if (ReadLetters(area + p, d_.LetterSets, children)) {
      p += 2;
      std::size_t child = p;
      if (!(h & NF_SEQUENTIAL) && children.count > 1) {
        if (p + 2 * static_cast<std::size_t>(children.count - 1) > size)
          return false;
        child = p + 2 * static_cast<std::size_t>(children.count - 1);
      }
      const std::size_t first = child;
      for (unsigned i = 0; i < children.count; ++i) {
        if (h & NF_SEQUENTIAL) {
          if (i > 0 && !d_.SkipNode(child, child))
            return false;
        } else if (i > 0) {
          child = first + ReadLittle16(area + p + 2 * (i - 1));
        }
        const std::uint8_t c = children.bytes[i];
        if (!FirstOccurrence(children, i) || (finalsValid && (h & NF_FINALS) && Contains(finals, c)))
          continue;
        word.push_back(static_cast<char>(c));
        const bool ok = Walk(child, depth + 1);
        word.pop_back();
        if (!ok)
          return false;
      }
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
  const Root root = ReadRoot(dictionary);
  if (root.empty)
    return true;
  WordWalker walker(dictionary, visit, maxWordLength);
  for (unsigned i = 0; i < root.letters.count; ++i) {
    if (!FirstOccurrence(root.letters, i))
      continue;
    walker.word.assign(1, static_cast<char>(root.letters.bytes[i]));
    if (!walker.Walk(RootSubtree(dictionary, root, i), 0))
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
  const std::uint8_t* area = dictionary.NodeArea;
  const std::size_t size = dictionary.NodeAreaSize();
  const Root root = ReadRoot(dictionary);
  stats.rootBytes = root.empty ? ((area[0] & kRootSkipField) ? 5 : 3) : root.subtreeBase;
  if (root.empty)
    return true;

  std::vector<bool> seen(size, false);
  std::vector<std::size_t> pending;
  for (unsigned i = 0; i < root.letters.count; ++i)
    pending.push_back(RootSubtree(dictionary, root, i));
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    pending.pop_back();
    if (node >= size)
      return false;
    if (seen[node])
      continue;
    seen[node] = true;
    const std::uint8_t h = area[node];
    if (h & NF_LEAF) {
      ++stats.leaves;
      continue;
    }
    if (h & NF_LINK) {
      const bool isLong = (h & NF_LONG) != 0;
      if (node + (isLong ? 3 : 2) > size)
        return false;
      ++(isLong ? stats.longLinks : stats.shortLinks);
      pending.push_back(isLong ? ((static_cast<std::size_t>(h & 0x1F) << 16) | ReadLittle16(area + node + 1))
                               : ((static_cast<std::size_t>(h & 0x1F) << 8) | area[node + 1]));
      continue;
    }
    ++stats.innerNodes;
    std::size_t p = node + 1;
    if (h & NF_CHUNK) {
      ++stats.withChunk;
      p += 2;
    }
    if (h & NF_FINALS) {
      ++stats.withFinals;
      p += 2;
    }
    if (!(h & NF_CHILDREN))
      continue;
    ++stats.withChildren;
    if (p + 2 > size)
      return false;
    Letters children;
    if (!ReadLetters(area + p, dictionary.LetterSets, children))
      return false;
    p += 2;
    if (h & NF_SEQUENTIAL) {
      ++stats.sequential;
      std::size_t child = p;
      for (unsigned i = 0; i < children.count; ++i) {
        pending.push_back(child);
        if (i + 1 < children.count && !dictionary.SkipNode(child, child))
          return false;
      }
    } else if (children.count > 0) {
      const std::size_t list = 2 * static_cast<std::size_t>(children.count - 1);
      if (p + list > size)
        return false;
      stats.offsetBytes += list;
      pending.push_back(p + list);
      for (unsigned i = 1; i < children.count; ++i)
        pending.push_back(p + list + ReadLittle16(area + p + 2 * (i - 1)));
    }
  }
  return true;
}

} // namespace verbalyn
