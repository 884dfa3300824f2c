// Bisection, capitalisation rules and insertion of the word lists.
#include "engine/word_list.h"

#include <algorithm>
#include <cstring>

#include "engine/char_classes.h"
#include "engine/verbalyn_engine.h"

namespace verbalyn {

namespace {

// Keeps entries as byte strings appended to a pool, with their order held only in the offsets
// array. Bisect finds some entry equal to the key apart from ASCII case; Find and FindReplacement
// then walk the whole run of such entries to judge capitalisation. Insert asks Find first, takes
// its place from InsertionIndex and grows both blocks before changing any count. AddWord and
// AddPair only measure or join their bytes and hand them to Insert.
constexpr std::int32_t kInitialPoolCapacity = 256;
constexpr std::uint32_t kOffsetsStep = 50;
constexpr std::size_t kMaxGuardedSize = 65535;

unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c;
}

// Copies a NUL-terminated string into `out`, cut to fit.
void CopyOut(const unsigned char* text, std::span<unsigned char> out) {
  if (out.empty())
    return;
  const std::size_t length = std::min(std::strlen(reinterpret_cast<const char*>(text)), out.size() - 1);
  std::memcpy(out.data(), text, length);
  out[length] = 0;
}

bool SameBytes(const unsigned char* a, const unsigned char* b) {
  return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

} // namespace

int CompareCaseBlind(const unsigned char* a, const unsigned char* b) {
  for (;; ++a, ++b) {
    // Bytes compare as unsigned, so accented ISO 8859-1 letters sort after the ASCII ones and are
    // not folded.
    const int ca = FoldAscii(*a), cb = FoldAscii(*b);
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

bool WordList::Reset() {
  Release();
  pool.reset(static_cast<unsigned char*>(std::malloc(kInitialPoolCapacity)));
  offsets.reset(static_cast<std::uint32_t*>(std::malloc(kOffsetsStep * sizeof(std::uint32_t))));
  // Either block missing drops both, so the capacities are set only when both exist.
  if (!pool || !offsets) {
    Release();
    return false;
  }
  poolCapacity = kInitialPoolCapacity;
  offsetsCapacity = kOffsetsStep;
  return true;
}

void WordList::Release() {
  pool.reset();
  offsets.reset();
  poolUsed = count = offsetsCapacity = 0;
  poolCapacity = 0;
}

long WordList::Bisect(const unsigned char* key) const {
  if (count == 0)
    return -1;
  // Both ends are tested first, so in the loop below the key lies strictly between the entries at
  // lo and hi, and neighbours mean it is absent.
  int c = CompareCaseBlind(key, Entry(0));
  if (c == 0)
    return 0;
  if (c < 0)
    return -1;
  c = CompareCaseBlind(key, Entry(count - 1));
  if (c == 0)
    return count - 1;
  if (c > 0)
    return -1;
  std::uint32_t lo = 0, hi = count - 1;
  while (hi - lo > 1) {
    const std::uint32_t mid = (lo + hi) / 2;
    c = CompareCaseBlind(key, Entry(mid));
    if (c < 0)
      hi = mid;
    else if (c > 0)
      lo = mid;
    else
      return mid;
  }
  return -1;
}

std::uint32_t WordList::RunStart(std::uint32_t hit) const {
  while (hit > 0 && CompareCaseBlind(Entry(hit - 1), Entry(hit)) == 0)
    --hit;
  return hit;
}

unsigned short WordList::Find(const unsigned char* key, std::span<unsigned char> out) const {
  const long hit = Bisect(key);
  if (hit < 0)
    return kFindAbsent;
  // This branch reports whichever equal entry the bisection met, not the first of its run.
  if (out.data() != nullptr) {
    CopyOut(Entry(static_cast<std::uint32_t>(hit)), out);
    return static_cast<unsigned short>(AsciiCaseClass(Entry(static_cast<std::uint32_t>(hit))) | 0x01);
  }
  const int keyClass = AsciiCaseClass(key);
  // The run may hold both "Paris" and "paris", so one refused entry does not settle the answer.
  for (std::uint32_t i = RunStart(static_cast<std::uint32_t>(hit)); i < count; ++i) {
    const unsigned char* entry = Entry(i);
    if (CompareCaseBlind(key, entry) != 0)
      break;
    const int entryClass = AsciiCaseClass(entry);
    // The classes are compared as numbers, so their values decide which capitalisations are
    // accepted; two mixed words must match byte for byte.
    const bool acceptable =
        keyClass == CASE_MIXED && entryClass == CASE_MIXED ? SameBytes(key, entry) : entryClass <= keyClass;
    if (acceptable)
      return kFindAccepted;
  }
  return kFindOtherCase;
}

int WordList::FindReplacement(const unsigned char* key, std::span<unsigned char> out) const {
  const long hit = Bisect(key);
  if (hit < 0)
    return 0;
  const int keyClass = AsciiCaseClass(key);
  for (std::uint32_t i = RunStart(static_cast<std::uint32_t>(hit)); i < count; ++i) {
    const unsigned char* entry = Entry(i);
    if (CompareCaseBlind(key, entry) != 0)
      break;
    const int entryClass = AsciiCaseClass(entry);
    const bool eitherMixed = keyClass == CASE_MIXED || entryClass == CASE_MIXED;
    // Stricter than Find: one mixed side is enough to demand identical bytes, and the replacement
    // is then copied as stored.
    if (eitherMixed ? !SameBytes(key, entry) : entryClass > keyClass)
      continue;
    if (out.data() != nullptr && !out.empty()) {
      // The replacement starts right after the word's NUL, so this holds only for entries stored
      // by AddPair.
      CopyOut(entry + std::strlen(reinterpret_cast<const char*>(entry)) + 1, out);
      if (!eitherMixed) {
        // For the pair "teh", "the", a key classed CASE_UPPER yields "THE" and one classed
        // CASE_INITIAL yields "The". Only ASCII letters are raised.
        const int both = keyClass | entryClass;
        if (both & CASE_UPPER) {
          for (unsigned char* p = out.data(); *p != 0; ++p) {
            if (*p >= 'a' && *p <= 'z')
              *p = static_cast<unsigned char>(*p - 0x20);
          }
        } else if ((both & CASE_INITIAL) && out[0] >= 'a' && out[0] <= 'z') {
          out[0] = static_cast<unsigned char>(out[0] - 0x20);
        }
      }
    }
    return 1;
  }
  return 0;
}

// A key equal to inner entries goes after them, but one equal to the last entry goes just before
// it: with "a", "b", "c" listed, "C" gets index 2.
std::uint32_t WordList::InsertionIndex(const unsigned char* key) const {
  if (count == 0 || CompareCaseBlind(key, Entry(0)) < 0)
    return 0;
  if (CompareCaseBlind(key, Entry(count - 1)) > 0)
    return count;
  std::uint32_t lo = 0, hi = count - 1;
  if (hi <= 1)
    return hi;
  while (hi - lo > 1) {
    const std::uint32_t mid = (lo + hi) / 2;
    if (CompareCaseBlind(key, Entry(mid)) < 0)
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

std::uint64_t WordList::OffsetsCapacityFor(std::uint32_t needed) const {
  // Counted in 64 bits so that adding steps cannot wrap; 51 entries on a capacity of 50 give 100.
  std::uint64_t capacity = offsetsCapacity;
  while (capacity < needed)
    capacity += kOffsetsStep;
  return capacity;
}

bool WordList::GrowOffsets(std::uint32_t needed) {
  const std::uint64_t capacity = OffsetsCapacityFor(needed);
  if (capacity > UINT32_MAX / sizeof(std::uint32_t))
    return false;
  // On failure the old block is still owned and the list unchanged. On success realloc has already
  // disposed of it, so the pointer is released, not freed, before it takes the new block.
  void* grown = std::realloc(offsets.get(), static_cast<std::size_t>(capacity) * sizeof(std::uint32_t));
  if (grown == nullptr)
    return false;
  (void)offsets.release();
  offsets.reset(static_cast<std::uint32_t*>(grown));
  offsetsCapacity = static_cast<std::uint32_t>(capacity);
  return true;
}

unsigned short WordList::Insert(const unsigned char* bytes, std::size_t length) {
  if (length == 0)
    return SC_ERR_LIST_FULL;
  // A listed "paris" makes adding "Paris" a successful no-op, while "paris" added to a listed
  // "Paris" is stored beside it.
  if (Find(bytes) == kFindAccepted)
    return SC_OK;
  if (length > kMaxGuardedSize || static_cast<std::size_t>(poolCapacity) + length > kMaxGuardedSize)
    return SC_ERR_LIST_FULL;

  if (count == 0 || !pool) {
    std::size_t capacity = static_cast<std::size_t>(poolCapacity);
    // With a recorded capacity of 256, a first entry of 300 bytes gives 512, and one of 600 bytes
    // gives exactly 600.
    if (length >= capacity) {
      capacity += kInitialPoolCapacity;
      if (capacity <= length)
        capacity = length;
    }
    if (!pool || capacity != static_cast<std::size_t>(poolCapacity)) {
      void* grown = std::realloc(pool.get(), capacity);
      if (grown == nullptr)
        return SC_ERR_LIST_FULL;
      (void)pool.release();
      pool.reset(static_cast<unsigned char*>(grown));
      poolCapacity = static_cast<std::int32_t>(capacity);
    }
    if (offsetsCapacity < 1 && !GrowOffsets(1))
      return SC_ERR_LIST_FULL;
    std::memcpy(pool.get(), bytes, length);
    offsets[0] = 0;
    count = 1;
    poolUsed = static_cast<std::uint32_t>(length);
    return SC_OK;
  }

  const std::uint32_t index = InsertionIndex(bytes);
  if (poolUsed > UINT32_MAX - length)
    return SC_ERR_LIST_FULL;
  // Both blocks grow before any offset or count changes, so a failure in either leaves the entries
  // as they were.
  if (count + 1 > offsetsCapacity && !GrowOffsets(count + 1))
    return SC_ERR_LIST_FULL;
  void* grown = std::realloc(pool.get(), poolUsed + length);
  if (grown == nullptr)
    return SC_ERR_LIST_FULL;
  (void)pool.release();
  pool.reset(static_cast<unsigned char*>(grown));
  // The pool may just have moved, so bytes must not point into it.
  std::memcpy(pool.get() + poolUsed, bytes, length);
  // Only offsets shift, never text: with three entries and index 1, two offsets move up and slot 1
  // takes the new one.
  std::memmove(offsets.get() + index + 1, offsets.get() + index, (count - index) * sizeof(std::uint32_t));
  offsets[index] = poolUsed;
  poolUsed += static_cast<std::uint32_t>(length);
  ++count;
  return SC_OK;
}

unsigned short WordList::AddWord(const unsigned char* word) {
  return Insert(word, std::strlen(reinterpret_cast<const char*>(word)) + 1);
}

unsigned short WordList::AddPair(const unsigned char* word, const unsigned char* replacement) {
  const std::size_t wordLength = std::strlen(reinterpret_cast<const char*>(word));
  const std::size_t replacementLength = std::strlen(reinterpret_cast<const char*>(replacement));
  // Checked before joining, because the buffer below has room for just this many bytes and the two
  // NULs.
  if (wordLength + replacementLength > kMaxPairBytes)
    return SC_ERR_LIST_FULL;
  unsigned char joined[kMaxPairBytes + 2];
  std::memcpy(joined, word, wordLength + 1);
  std::memcpy(joined + wordLength + 1, replacement, replacementLength + 1);
  return Insert(joined, wordLength + replacementLength + 2);
}

} // namespace verbalyn
