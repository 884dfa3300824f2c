// The main dictionary of a language: one .vld file read whole into memory and walked in place.
// Every offset, index and length read from the image is checked against the loaded block, so a
// damaged or hostile file is refused at load or answers "not found"; it is never read outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/char_classes.h"
#include "engine/verbalyn_engine.h"

namespace verbalyn {

class MainDictionary {
public:
  // Copies the path and builds the alphabet; touches no file. A path that does not fit
  // SC_MAX_PATH units with its terminator is kept empty, and Load then refuses it.
  explicit MainDictionary(const char16_t* path);
  ~MainDictionary() { Unload(); }
  MainDictionary(const MainDictionary&) = delete;
  MainDictionary& operator=(const MainDictionary&) = delete;

  static std::uint8_t CharClass(unsigned char c) { return CharClassTable[c]; }
  // Writes the lower-case form of `word` to `folded` (at least as long as the word plus its
  // NUL) and answers its case class: 1, 5 (initial capital), 9 (no lower-case letter, apostrophe
  // or hyphen; also the empty word) or 0x10.
  static int FoldWord(const unsigned char* word, unsigned char* folded);

  // Reads the file at `path` in one block. SC_ERR_MAIN_DICT when it cannot be opened or read,
  // when memory runs out, or when the header, the two tables or the root do not fit the file.
  // The magic is not looked at.
  [[nodiscard]] unsigned short Load();
  // The checks and set-up of Load for an image already in memory, which the object then owns.
  [[nodiscard]] unsigned short Adopt(std::unique_ptr<std::uint8_t[]> image, std::size_t size);
  void Unload();
  bool IsLoaded() const { return loaded != 0; }

  // 1 when the NUL-terminated bytes are a word of the dictionary, byte for byte; 0 otherwise,
  // and always 0 when nothing is loaded or the walk meets anything out of bounds.
  unsigned short Lookup(const unsigned char* word) const;
  // Lookup for runs of words that share their beginnings, as the suggestion generator makes
  // them: the walk of the last such word is kept and resumed where the two still agree. Same
  // answers as Lookup; one dictionary serves one thread at a time, as its engine does.
  unsigned short LookupNear(const unsigned char* word) const;

  struct TableEntry {
    const std::uint8_t* bytes = nullptr; // null when the index names no entry
    unsigned width = 0;
  };
  // Entry `index` of a grouped table (LetterSets or LetterStrings) that Load has checked.
  static TableEntry GroupEntry(const std::uint8_t* table, unsigned index);

  // Entry `index` of the letter sets or letter strings, resolved through the index built at
  // load; none when the index names no entry.
  TableEntry LetterSet(unsigned index) const { return setsIndex_.Entry(index); }
  TableEntry LetterString(unsigned index) const { return stringsIndex_.Entry(index); }
  // The first kSetHeadSize letters of letter set `index` (one that LetterSet names), NULs behind
  // a shorter set: a lookup compares them with its letter at once, reading them in parallel with
  // the set's entry rather than after it. No letter sought is a NUL.
  static constexpr std::size_t kSetHeadSize = 16;
  const std::uint8_t* SetHead(unsigned index) const { return setHeads_.get() + kSetHeadSize * index; }
  // The root's first letters, and the node of the sub-tree of one of them (the first time a
  // letter occurs counts), or SIZE_MAX when there is none.
  TableEntry RootLetters() const { return rootLetters_; }
  std::size_t FirstLetterSubtree(unsigned char letter) const;

  // The whole loaded image; empty when not loaded.
  std::span<const std::uint8_t> Image() const { return {image_.get(), imageSize_}; }
  // Different for every image any dictionary of this process has taken in, so that tables made
  // for one image are never used for another, even at a reused address.
  std::uint64_t ImageStamp() const { return imageStamp_; }

  // Size in bytes of the node area, and of the whole image; 0 when not loaded.
  std::size_t NodeAreaSize() const { return nodeAreaSize_; }
  std::size_t ImageSize() const { return imageSize_; }
  // Bytes of the tables built at load beside the image (entry indexes, set heads, the states
  // after two letters), and of the last of them alone.
  std::size_t LoadTablesSize() const;
  std::size_t PairStatesSize() const;

  // Read by the suggestion generator: every byte that may be tried as a letter.
  unsigned char alphabet[256] = {};
  std::uint8_t alphabetSize = 0;
  // The three parts of the image; null when not loaded.
  const std::uint8_t* LetterSets = nullptr;
  const std::uint8_t* LetterStrings = nullptr;
  const std::uint8_t* NodeArea = nullptr;
  std::int32_t loaded = 0;
  char16_t path[SC_MAX_PATH] = {};

private:
  // Where every nameable entry of a grouped table lies, found once at load, so that resolving a
  // reference is one read: (offset in the table << 8) | width. An entry below index 32768 lies
  // within 766 + 32767 · 255 bytes of its table, so its offset fits 24 bits.
  struct EntryIndex {
    std::unique_ptr<std::uint32_t[]> entries;
    unsigned count = 0; // entries a reference can name: at most kMaxTableIndex + 1
    const std::uint8_t* table = nullptr;
    [[nodiscard]] bool Build(const std::uint8_t* grouped);
    void Clear();
    // Entry `index`, or none; on every step of a walk, so kept inline.
    TableEntry Entry(unsigned index) const {
      if (index >= count)
        return {};
      const std::uint32_t at = entries[index];
      return {table + (at >> 8), at & 0xFFu};
    }
  };

  // Walks from `node` with `rest`, the part of `word` not yet matched, through the node
  // decoder, noting where each node of the walk begins for the next lookup. kNearEnd checks
  // every field read; without it the walk hands over to the checking walk near the end of the
  // area.
  template <bool kRemember, bool kNearEnd>
  bool MatchFrom(std::size_t node, const unsigned char* rest, const unsigned char* word) const;
  // The checking walk, out of line: rare, and kept from crowding the registers of the other.
  template <bool kRemember>
  [[gnu::noinline, gnu::cold]] bool MatchNearEnd(std::size_t node, const unsigned char* rest,
                                                 const unsigned char* word) const;

  std::unique_ptr<std::uint8_t[]> image_;
  std::size_t imageSize_ = 0;
  std::uint64_t imageStamp_ = 0;
  std::size_t nodeAreaSize_ = 0;
  EntryIndex setsIndex_;
  EntryIndex stringsIndex_;
  std::unique_ptr<std::uint8_t[]> setHeads_; // kSetHeadSize bytes for each nameable letter set
  // The root's first letters, found once at load.
  TableEntry rootLetters_;
  // The sub-tree of each first letter, read from the root once at load; none while not loaded.
  static constexpr std::uint64_t kNoSubtree = UINT64_MAX;
  std::uint64_t firstLetterSubtree_[256] = {};

  // Where the walk of a word stands after its first two letters, for every pair that can begin
  // a word, found once at load: most lookups start at the third level, and a pair that begins no
  // word is answered at once. A state is node << 2 | the letters consumed to reach it: 2 at the
  // child of the second letter, 1 where the first-letter node decides on more than the second
  // letter (a leaf, a chunk, a final letter, a field that does not read), 0 for no word.
  static constexpr std::uint8_t kNoPairRow = 0xFF;
  static constexpr std::size_t kMaxPairStateNode = (std::size_t{1} << 30) - 1;
  static constexpr std::size_t kMaxPairSkip = 4096;
  std::uint8_t pairRow_[256] = {};    // by first letter; kNoPairRow where the pair is not kept
  std::uint8_t pairColumn_[256] = {}; // by second letter; 0 for the letters no row holds apart
  unsigned pairRows_ = 0;
  unsigned pairColumns_ = 0;
  std::unique_ptr<std::uint32_t[]> pairStates_; // one row of pairColumns_ states a first letter
  void BuildPairStates();

  // Lookups come in runs of words that share their beginning (the suggestion generator tries
  // one edit at a time), so the walk of the last word is kept: where its nodes began and how
  // many letters had been matched there. A lookup resumes at the deepest such node within the
  // beginning it shares. Fixed size; reset with every image.
  static constexpr std::size_t kMaxResumeDepth = 48;
  struct ResumePoint {
    std::uint32_t matched = 0; // letters of the word matched when the node is entered
    std::uint32_t node = 0;
  };
  mutable unsigned char lastWord_[kMaxResumeDepth + 1] = {};
  mutable ResumePoint resume_[kMaxResumeDepth] = {};
  mutable std::uint32_t resumeCount_ = 0;
};

} // namespace verbalyn
