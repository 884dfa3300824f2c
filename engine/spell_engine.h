// The engine record behind an SC_ handle: one main dictionary, the user dictionary, the skip and
// replace lists, the option bits, and the fixed work area in which words are checked and
// suggestions made without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/main_dictionary.h"
#include "engine/ranked_suggester.h"
#include "engine/user_dictionary.h"
#include "engine/verbalyn_engine.h"
#include "engine/word_list.h"

namespace verbalyn {

// What the token test hands back to the buffer scan. Tokens of any length are walked, so the
// lengths are full-width here; only the report in tagSCB is 16 bits wide.
struct TokenResult {
  std::size_t tokenLength = 0;
  std::size_t wordLength = 0;
  std::uint16_t errorKind = 0;
};

// CheckWord's verdict for a lone lower-case "i" while Roman numerals are not ignored.
inline constexpr unsigned short kVerdictLoneI = 0x41;

// Farthest from the start of a text that a report can point: offsets and lengths are 16-bit.
inline constexpr std::size_t kMaxReportOffset = 0xFFFF;

// The edits of the suggestion generator, in the order they run.
enum SuggestPhase : std::int32_t {
  PHASE_WORD = 0,
  PHASE_DOUBLE = 1,
  PHASE_UNDOUBLE = 2,
  PHASE_TRANSPOSE = 3,
  PHASE_REPLACE = 4,
  PHASE_INSERT = 5,
  PHASE_DELETE = 6,
  PHASE_SPLIT = 7,
  PHASE_DONE = 8,
};

class SpellEngine {
public:
  // Longest word that is checked; longer ones are accepted unchecked.
  static constexpr std::size_t kMaxWordLength = 40;
  // Room of the word buffers: the word, an appended period and the terminator.
  static constexpr std::size_t kWordRoom = kMaxWordLength + 2;
  // `candidate` also receives replacements, as long as a replacement pair allows.
  static constexpr std::size_t kCandidateRoom = kMaxPairBytes + 2;
  // Longest word the suggestion generator starts on.
  static constexpr std::size_t kMaxSuggestLength = 25;

  // Creates the user dictionary, without a file, and the skip and replace lists, each with its
  // initial storage; a list whose storage cannot be had stays absent (null).
  SpellEngine();
  // Releases the main dictionary, saves a modified user dictionary silently, drops the lists.
  ~SpellEngine();
  SpellEngine(const SpellEngine&) = delete;
  SpellEngine& operator=(const SpellEngine&) = delete;

  // WordList::Find and WordList::FindReplacement on the three lists; 0 for an absent or empty
  // list, which every word the checker meets asks about, so answered here.
  unsigned short FindInUserDictionary(const unsigned char* key, std::span<unsigned char> out = {}) const {
    return userDictionary && userDictionary->Count() != 0 ? userDictionary->Find(key, out) : 0;
  }
  unsigned short FindInSkipList(const unsigned char* key, std::span<unsigned char> out = {}) const {
    return skipList && skipList->Count() != 0 ? skipList->Find(key, out) : 0;
  }
  unsigned short FindReplacement(const unsigned char* key, std::span<unsigned char> out = {}) const {
    return replaceList && replaceList->Count() != 0
               ? static_cast<unsigned short>(replaceList->FindReplacement(key, out))
               : 0;
  }

  // The buffer checker. Reports the first word of `scb.text` that it cannot accept. The scan
  // ends without a report at the NUL, and also before a token that starts more than
  // kMaxReportOffset characters into the text, since no report could point at it: callers
  // check longer texts in pieces. A reported tokenLength is cut to 16 bits; resuming inside
  // the cut token lands in its trailing punctuation, which holds no further word.
  void CheckBuffer(SCB& scb);
  // Tests the token that begins at `at` (a letter or digit): 1 when it is accepted, 0 when it
  // is an error, described by `result`.
  int CheckToken(const unsigned char* at, TokenResult& result);
  // 1 when the word is correct; kVerdictLoneI; kFindOtherCase when the user dictionary or the
  // skip list hold it only in another capitalisation; 0 when unknown.
  unsigned short CheckWord(const unsigned char* text);
  // CheckWord of a word whose fold is in `scratch` already, with the fold's case class.
  unsigned short CheckFoldedWord(const unsigned char* text, int foldClass);
  // The kind-5 proposal for the token in `word` (workLength bytes, at most kMaxWordLength),
  // into `candidate`.
  void ProposeCapitalization();

  // The suggestion generator. SuggestStart resets it for the word in `word`; SuggestNext
  // answers 1 with the next suggestion in `candidate`, 0 when there is none (and from then on).
  void SuggestStart();
  int SuggestNext();

  // The ranked suggester, apart from the generator: writes up to `maxCount` suggestions for
  // `typed`, best first, each NUL-terminated, into `out` and answers how many fit. Its tables
  // are made at the first call for each main dictionary; none without a main dictionary.
  int SuggestRanked(const unsigned char* typed, std::span<char> out, int maxCount);

  std::unique_ptr<MainDictionary> mainDictionary;
  std::unique_ptr<RankedSuggester> rankedSuggester; // for mainDictionary; reset with it
  std::unique_ptr<UserDictionary> userDictionary;
  std::unique_ptr<WordList> skipList;
  std::unique_ptr<WordList> replaceList;
  std::uint32_t options = 0;

  // Work area shared by the checker and the suggestion generator.
  unsigned char word[kWordRoom] = {};           // the word or token under test, or the typed word
  unsigned char foldedWord[kWordRoom] = {};     // its lower-case fold, the generator's source word
  unsigned char candidate[kCandidateRoom] = {}; // proposal, replacement or suggestion
  std::int32_t workLength = 0;
  std::uint16_t caseClass = 0;
  std::int32_t suggestPhase = PHASE_DONE;
  std::int32_t suggestPos = 0;
  std::int32_t suggestLetter = 0;
  std::int32_t suggestPending = 0;
  std::int32_t suggestHadPeriod = 0;
  // Folds of words under test, and one part of a compound word. Kept per engine, so that
  // engines on different threads never share a buffer.
  unsigned char scratch[kWordRoom] = {};
  unsigned char part[kWordRoom] = {};
};

} // namespace verbalyn
