// A list of words, or of replacement pairs, kept as sorted offsets into one pool of
// NUL-terminated byte strings. Lookups bisect without regard to ASCII case, then judge the
// capitalisation: a listed "paris" accepts "Paris" and "PARIS", a listed "Paris" not "paris".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace verbalyn {

// Results of WordList::Find without an output buffer.
inline constexpr unsigned short kFindAbsent = 0;
inline constexpr unsigned short kFindAccepted = 1;
inline constexpr unsigned short kFindOtherCase = 0x40; // listed only in another capitalisation

// Longest replacement pair, word and replacement together, without their two NULs.
inline constexpr std::size_t kMaxPairBytes = 82;

// Compares two NUL-terminated byte strings with "A" to "Z" mapped onto "a" to "z"; a prefix
// sorts first. Negative, zero or positive like strcmp.
int CompareCaseBlind(const unsigned char* a, const unsigned char* b);

class WordList {
public:
  // A list without storage; Reset gives it its initial storage.
  WordList() = default;
  virtual ~WordList() { Release(); }
  WordList(const WordList&) = delete;
  WordList& operator=(const WordList&) = delete;

  // Empties the list and gives it a pool of 256 bytes and room for 50 offsets. Fails when that
  // memory cannot be had; the list is then empty, without storage, and still usable.
  bool Reset();
  // Frees all storage; counts and capacities become 0.
  void Release();

  // Without `out`: kFindAbsent, kFindAccepted, or kFindOtherCase when entries equal the key
  // only in capitalisations the key does not justify. With `out`: 0 when absent; otherwise one
  // entry equal to the key (case ignored) is copied into `out` with its NUL, cut to fit, and its
  // AsciiCaseClass with bit 0x01 set is answered; capitalisation is not judged.
  unsigned short Find(const unsigned char* key, std::span<unsigned char> out = {}) const;
  // On a list of pairs: 1 when the key has an acceptable entry, with its replacement copied into
  // `out` (when given; cut to fit) in the key's capitalisation; else 0.
  int FindReplacement(const unsigned char* key, std::span<unsigned char> out = {}) const;
  // Index at which a new entry with this key goes.
  std::uint32_t InsertionIndex(const unsigned char* key) const;
  // Stores `length` bytes (with their NULs) unless the list already accepts the key as written.
  // SC_ERR_LIST_FULL when the entry is too large or memory runs out; the list is then as before.
  unsigned short Insert(const unsigned char* bytes, std::size_t length);
  unsigned short AddWord(const unsigned char* word);
  // AddWord of every NUL-terminated word at `starts` in `words`, in that order, done at once in
  // n log n: the same entries in the same order (those equal apart from case too) and the same
  // pool as one AddWord after another. False, with the list as before, when memory runs out or
  // the size guard could refuse a word; the caller then adds them one by one.
  [[nodiscard]] bool AddWords(const unsigned char* words, std::span<const std::uint32_t> starts);
  // Stores word, NUL, replacement, NUL. SC_ERR_LIST_FULL when the two hold more than
  // kMaxPairBytes together. A word the list already accepts keeps its first replacement.
  unsigned short AddPair(const unsigned char* word, const unsigned char* replacement);

  std::uint32_t Count() const { return count; }
  // Entry `index` in sorted order; a pair reads as its word.
  const unsigned char* Entry(std::uint32_t index) const { return pool.get() + offsets.get()[index]; }
  std::uint32_t PoolUsed() const { return poolUsed; }

private:
  struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
  };
  // Index of an entry equal to the key, in the order the bisection meets them; -1 when none.
  long Bisect(const unsigned char* key) const;
  // First index of the run of entries equal to the entry at `hit`.
  std::uint32_t RunStart(std::uint32_t hit) const;
  bool GrowOffsets(std::uint32_t needed);
  // Offsets capacity that GrowOffsets leaves for `needed` entries.
  std::uint64_t OffsetsCapacityFor(std::uint32_t needed) const;

  std::unique_ptr<unsigned char[], FreeDeleter> pool;
  std::unique_ptr<std::uint32_t[], FreeDeleter> offsets;
  std::uint32_t poolUsed = 0;
  std::uint32_t count = 0;
  // Recorded pool capacity: 256 after Reset, raised only by the first insertion. It serves the
  // size guard; the pool itself is resized to the bytes in use.
  std::int32_t poolCapacity = 0;
  std::uint32_t offsetsCapacity = 0;
};

} // namespace verbalyn
