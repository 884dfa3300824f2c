// Adding many words to a word list at once: one sort instead of one insertion each, with the
// very list that inserting them one after another would leave.
//
// What one Insert does depends only on the entries equal to the word apart from ASCII case (its
// group): it is skipped when one of them accepts it, and otherwise goes behind the group, except
// when no entry greater than the group is listed yet, where the bisection of InsertionIndex
// puts it in front of the group's last entry. So the words are sorted once into groups, each
// group is played through in the order its words arrive, and whether a greater entry was listed
// by then is read from the time the next greater group began.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/char_classes.h"
#include "engine/verbalyn_engine.h"
#include "engine/word_list.h"

namespace verbalyn {

namespace {

constexpr std::size_t kMaxGuardedSize = 65535;

std::size_t Length(const unsigned char* text) { return std::strlen(reinterpret_cast<const char*>(text)); }

int CompareBytes(const unsigned char* a, const unsigned char* b) {
  return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}

// What the acceptance test of Find needs of a group's entries so far.
struct GroupState {
  int lowestClass = CASE_MIXED + 1; // no entry yet
  bool hasUnmixed = false;

  void Add(int entryClass) {
    lowestClass = std::min(lowestClass, entryClass);
    hasUnmixed = hasUnmixed || entryClass != CASE_MIXED;
  }
  // Whether an entry of the group accepts a key of class `keyClass` that none equals byte for
  // byte: a mixed key only an entry that is not mixed; any other key an entry of a class not
  // above its own.
  bool Accepts(int keyClass) const { return keyClass == CASE_MIXED ? hasUnmixed : lowestClass <= keyClass; }
};

struct SortItem {
  std::uint64_t prefix;
  std::uint32_t item;
};

// The first eight bytes of a NUL-terminated text with A to Z folded, the first byte highest, NULs
// behind a short one: these keys order as CompareCaseBlind orders the texts, up to ties.
std::uint64_t FoldedPrefix(const unsigned char* text) {
  std::uint64_t key = 0;
  int i = 0;
  for (; i < 8 && text[i] != 0; ++i) {
    const unsigned char c = text[i];
    key = (key << 8) | (c >= 'A' && c <= 'Z' ? c + 0x20u : c);
  }
  return i == 0 ? 0 : key << (8 * (8 - i));
}

} // namespace

bool WordList::AddWords(const unsigned char* words, std::span<const std::uint32_t> starts) {
  if (starts.empty())
    return true;
  std::size_t longest = 0;
  for (const std::uint32_t start : starts)
    longest = std::max(longest, Length(words + start) + 1);
  if (longest > kMaxGuardedSize || static_cast<std::size_t>(poolCapacity) + longest > kMaxGuardedSize)
    return false;
  // The first word of an empty list sets the pool up as only Insert does.
  if (count == 0 || !pool) {
    if (Insert(words + starts[0], Length(words + starts[0]) + 1) != SC_OK || count == 0)
      return false;
    starts = starts.subspan(1);
    if (starts.empty())
      return true;
  }
  try {
    // Item k < count is entry k as listed; item count + i is word i. Items in this numbering
    // arrive in the order the list meets them.
    const std::uint32_t listed = count;
    const std::size_t items = listed + starts.size();
    if (items > std::numeric_limits<std::uint32_t>::max() / 2)
      return false;
    const auto bytes = [&](std::uint32_t item) {
      return item < listed ? Entry(item) : words + starts[item - listed];
    };
    // Sorted with the first eight bytes of each, folded, at hand: most comparisons need no more.
    std::vector<SortItem> keyed(items);
    for (std::uint32_t k = 0; k < items; ++k)
      keyed[k] = {FoldedPrefix(bytes(k)), k};
    // Groups, and in each the same bytes together, first come first.
    std::sort(keyed.begin(), keyed.end(), [&](const SortItem& a, const SortItem& b) {
      if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
      const unsigned char *pa = bytes(a.item), *pb = bytes(b.item);
      int c = CompareCaseBlind(pa, pb);
      if (c == 0)
        c = CompareBytes(pa, pb);
      return c != 0 ? c < 0 : a.item < b.item;
    });

    // A word that repeats bytes met before is accepted by the entry those bytes are (or by the
    // one that accepted them), as Find accepts an entry equal to its key.
    std::vector<bool> repeat(items, false);
    std::vector<std::uint32_t> groupEnds; // where each group ends in `sorted`
    std::vector<std::uint32_t> sorted(items);
    for (std::size_t i = 0; i < items; ++i)
      sorted[i] = keyed[i].item;
    for (std::size_t i = 1; i <= items; ++i) {
      if (i == items || keyed[i - 1].prefix != keyed[i].prefix ||
          CompareCaseBlind(bytes(sorted[i - 1]), bytes(sorted[i])) != 0) {
        groupEnds.push_back(static_cast<std::uint32_t>(i));
      } else if (CompareBytes(bytes(sorted[i - 1]), bytes(sorted[i])) == 0) {
        repeat[sorted[i]] = true;
      }
    }
    std::vector<SortItem>().swap(keyed);
    // Each group's first item is the first to arrive once a group is in arrival order. A word
    // arriving before the next greater group began finds its own group last in the list.
    std::vector<std::uint32_t> greaterBegins(groupEnds.size());
    std::uint32_t earliest = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t g = groupEnds.size(); g-- > 0;) {
      greaterBegins[g] = earliest;
      const std::uint32_t begin = g == 0 ? 0 : groupEnds[g - 1];
      std::sort(sorted.begin() + begin, sorted.begin() + groupEnds[g]);
      earliest = std::min(earliest, sorted[begin]);
    }

    // Play each group through; `order` becomes the list's items in their final order.
    std::vector<std::uint32_t> order;
    order.reserve(items);
    std::vector<bool> stored(starts.size(), false);
    std::size_t addedBytes = 0;
    for (std::size_t g = 0, begin = 0; g < groupEnds.size(); begin = groupEnds[g++]) {
      const std::size_t groupStart = order.size();
      GroupState group;
      for (std::size_t i = begin; i < groupEnds[g]; ++i) {
        const std::uint32_t item = sorted[i];
        const int itemClass = AsciiCaseClass(bytes(item));
        if (item >= listed) {
          if (repeat[item] || group.Accepts(itemClass))
            continue;
          stored[item - listed] = true;
          addedBytes += Length(bytes(item)) + 1;
        }
        if (item >= listed && order.size() > groupStart && greaterBegins[g] > item)
          order.insert(order.end() - 1, item);
        else
          order.push_back(item);
        group.Add(itemClass);
      }
    }

    // Where each stored word goes in the pool: behind the bytes in use, in arrival order.
    std::vector<std::uint32_t> poolOffset(starts.size(), 0);
    std::uint64_t end = poolUsed;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (stored[i]) {
        poolOffset[i] = static_cast<std::uint32_t>(end);
        end += Length(words + starts[i]) + 1;
      }
    }
    if (end > std::numeric_limits<std::uint32_t>::max())
      return false;
    const std::uint32_t newCount = static_cast<std::uint32_t>(order.size());
    const std::uint64_t capacity = OffsetsCapacityFor(newCount);
    if (capacity > std::numeric_limits<std::uint32_t>::max() / sizeof(std::uint32_t))
      return false;
    std::unique_ptr<std::uint32_t[], FreeDeleter> newOffsets(
        static_cast<std::uint32_t*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(std::uint32_t))));
    if (!newOffsets)
      return false;
    for (std::uint32_t k = 0; k < newCount; ++k) {
      const std::uint32_t item = order[k];
      newOffsets[k] = item < listed ? offsets[item] : poolOffset[item - listed];
    }
    if (addedBytes > 0) {
      void* grown = std::realloc(pool.get(), static_cast<std::size_t>(end));
      if (grown == nullptr)
        return false;
      (void)pool.release();
      pool.reset(static_cast<unsigned char*>(grown));
      for (std::size_t i = 0; i < starts.size(); ++i) {
        if (stored[i])
          std::memcpy(pool.get() + poolOffset[i], words + starts[i], Length(words + starts[i]) + 1);
      }
    }
    offsets = std::move(newOffsets);
    offsetsCapacity = static_cast<std::uint32_t>(capacity);
    poolUsed = static_cast<std::uint32_t>(end);
    count = newCount;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

} // namespace verbalyn
