// The buffer checker: tokens, the ignore rules, the verdict on a word, and the capitalisation
// proposal. Everything works in the engine's fixed buffers; nothing is allocated.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/char_classes.h"
#include "engine/ignore_rules.h"
#include "engine/spell_engine.h"

namespace verbalyn {

namespace {

std::size_t Length(const unsigned char* text) { return std::strlen(reinterpret_cast<const char*>(text)); }

bool IsCompoundSeparator(unsigned char c) { return c == '-' || c == '/' || c == '\\'; }

// What the token walk notes of a character, from its class.
constexpr std::uint8_t kInToken = 0x01;           // CC_TEXT, and not the NUL
constexpr std::uint8_t kEndsWord = 0x02;          // a letter or digit: the word may end after it
constexpr std::uint8_t kBareDigit = 0x04;         // a digit that is no letter
constexpr std::uint8_t kLetter = 0x08;            // a letter that is no joiner
constexpr std::uint8_t kLetterGroup = 0x10;       // CC_LETTER: letters, apostrophe, hyphen
constexpr std::uint8_t kNotCapital = 0x20;        // in the letter group, neither capital nor caseless
constexpr std::uint8_t kCompoundSeparator = 0x40; // '-', '/' or '\\'

constexpr std::array<std::uint8_t, 256> BuildTokenFlags() {
  std::array<std::uint8_t, 256> flags{};
  for (int c = 1; c < 256; ++c) {
    const std::uint8_t cls = CharClassTable[c];
    std::uint8_t f = 0;
    if (cls & CC_TEXT)
      f |= kInToken;
    if ((cls & CC_WORD) && !(cls & CC_JOINER))
      f |= kEndsWord;
    if ((cls & CC_DIGIT) && !(cls & CC_LETTER))
      f |= kBareDigit;
    if ((cls & CC_LETTER) && !(cls & CC_JOINER))
      f |= kLetter;
    if (cls & CC_LETTER)
      f |= kLetterGroup;
    if ((cls & CC_LETTER) && !(cls & CC_UPPER) && !IsCaselessLetter(static_cast<unsigned char>(c)))
      f |= kNotCapital;
    if (c == '-' || c == '/' || c == '\\')
      f |= kCompoundSeparator;
    flags[c] = f;
  }
  return flags;
}
constexpr std::array<std::uint8_t, 256> kTokenFlags = BuildTokenFlags();

// Word starts: letters and digits. The NUL, whose class has every bit, is tested apart.
bool StartsWord(unsigned char c) {
  const std::uint8_t cls = CharClassTable[c];
  return c != 0 && (cls & CC_WORD) && !(cls & CC_JOINER);
}

} // namespace

void SpellEngine::CheckBuffer(SCB& scb) {
  const unsigned char* const text = reinterpret_cast<const unsigned char*>(scb.text);
  if (text == nullptr) {
    scb.errorKind = SCB_NO_ERROR;
    return;
  }
  std::size_t pos = 0;
  for (;;) {
    while (text[pos] != 0 && !StartsWord(text[pos]))
      ++pos;
    if (text[pos] == 0 || pos > kMaxReportOffset) {
      scb.errorKind = SCB_NO_ERROR;
      return;
    }
    TokenResult result;
    if (CheckToken(text + pos, result)) {
      pos += result.tokenLength;
      continue;
    }
    scb.errorKind = result.errorKind;
    scb.errorOffset = static_cast<unsigned short>(pos);
    scb.wordLength = static_cast<unsigned short>(result.wordLength);
    scb.tokenLength = static_cast<unsigned short>(std::min(result.tokenLength, kMaxReportOffset));
    scb.fixedA = 1;
    scb.fixedB = 6;
    if (result.errorKind == SCB_BAD_CAPITALIZATION) {
      // A short word with a long tail of punctuation gets no proposal: an empty text.
      candidate[0] = 0;
      if (result.tokenLength <= kMaxWordLength) {
        std::memcpy(word, text + pos, result.tokenLength);
        word[result.tokenLength] = 0;
        workLength = static_cast<std::int32_t>(result.tokenLength);
        ProposeCapitalization();
      }
    }
    if (scb.proposal != nullptr &&
        (result.errorKind == SCB_BAD_CAPITALIZATION || result.errorKind == SCB_AUTO_REPLACE))
      std::memcpy(scb.proposal, candidate, Length(candidate) + 1);
    return;
  }
}

int SpellEngine::CheckToken(const unsigned char* at, TokenResult& result) {
  result = {};
  // One table lookup a character tells everything the walk keeps track of.
  std::size_t length = 0, wordLength = 0;
  unsigned seen = 0; // every flag of the token's characters, ORed
  for (;; ++length) {
    const std::uint8_t f = kTokenFlags[at[length]];
    if (!(f & kInToken))
      break;
    if (f & kEndsWord)
      wordLength = length + 1;
    seen |= f;
  }
  // Compounds are rare: whether a letter follows a separator is worked out only for them.
  bool letterAfterSeparator = false;
  if (seen & kCompoundSeparator) {
    bool seenSeparator = false;
    for (std::size_t i = 0; i < length && !letterAfterSeparator; ++i) {
      const std::uint8_t f = kTokenFlags[at[i]];
      letterAfterSeparator = seenSeparator && (f & kLetterGroup);
      seenSeparator = seenSeparator || (f & kCompoundSeparator);
    }
  }
  const bool hasDigit = (seen & kBareDigit) != 0;
  const bool hasLetter = (seen & kLetter) != 0;
  const bool allUpper = (seen & kNotCapital) == 0;
  result.tokenLength = length;
  result.wordLength = wordLength;

  // Tokens that no dictionary needs to see.
  if (length == 1 || (hasDigit && (options & SC_OPT_IGNORE_NUMBERS)) ||
      (allUpper && (options & SC_OPT_IGNORE_UPPERCASE)) || !hasLetter || wordLength > kMaxWordLength)
    return 1;
  if (wordLength == 1 && !(at[0] == 'i' && !(options & SC_OPT_IGNORE_ROMAN)))
    return 1;

  // The word and its fold in one pass.
  const int foldClass = CopyAndFold(at, wordLength, word, scratch);
  // Addresses and numerals are accepted whatever the dictionaries say, so asking the
  // dictionaries first changes no outcome and spares most words the two tests.
  const unsigned short plainVerdict = CheckFoldedWord(word, foldClass);
  if (plainVerdict == 1)
    return 1;
  if ((options & SC_OPT_IGNORE_INTERNET) && IsInternetAddress(word))
    return 1;
  if ((options & SC_OPT_IGNORE_ROMAN) && IsRomanNumeral(word))
    return 1;
  const bool periodFollows = at[wordLength] == '.';
  unsigned short dottedVerdict = 0;
  if (periodFollows) {
    word[wordLength] = '.';
    word[wordLength + 1] = 0;
    dottedVerdict = CheckWord(word);
    if (dottedVerdict == 1)
      return 1;
  }
  if (FindReplacement(word, candidate)) {
    result.errorKind = SCB_AUTO_REPLACE;
    return 0;
  }
  if ((plainVerdict & kFindOtherCase) || (periodFollows && (dottedVerdict & kFindOtherCase))) {
    result.errorKind = SCB_BAD_CAPITALIZATION;
    return 0;
  }
  if (letterAfterSeparator) {
    // The parts of a compound, without a sentence's final period: "well-known." is two words.
    bool allPartsKnown = true;
    std::size_t start = 0;
    while (start <= wordLength && allPartsKnown) {
      std::size_t end = start;
      while (end < wordLength && !IsCompoundSeparator(word[end]))
        ++end;
      bool onlyDigits = true;
      for (std::size_t i = start; i < end; ++i)
        onlyDigits =
            onlyDigits && (CharClassTable[word[i]] & CC_DIGIT) && !(CharClassTable[word[i]] & CC_LETTER);
      if (end - start >= 2 && !onlyDigits) {
        std::memcpy(part, word + start, end - start);
        part[end - start] = 0;
        allPartsKnown = CheckWord(part) == 1;
      }
      start = end + 1;
    }
    if (allPartsKnown)
      return 1;
  }
  result.errorKind = SCB_WORD_NOT_FOUND;
  return 0;
}

unsigned short SpellEngine::CheckWord(const unsigned char* text) {
  return CheckFoldedWord(text, MainDictionary::FoldWord(text, scratch));
}

unsigned short SpellEngine::CheckFoldedWord(const unsigned char* text, int foldClass) {
  if (!(options & SC_OPT_IGNORE_ROMAN) && text[0] == 'i' && text[1] == 0)
    return kVerdictLoneI;
  if (mainDictionary) {
    if (mainDictionary->Lookup(scratch) || (foldClass != CASE_LOWER && mainDictionary->Lookup(text)))
      return 1;
  }
  const unsigned short user = FindInUserDictionary(text);
  if (user == kFindAccepted)
    return 1;
  const unsigned short skip = FindInSkipList(text);
  if (skip == kFindAccepted)
    return 1;
  return static_cast<unsigned short>(user | skip);
}

void SpellEngine::ProposeCapitalization() {
  caseClass = static_cast<std::uint16_t>(MainDictionary::FoldWord(word, foldedWord));
  std::memcpy(candidate, foldedWord, Length(foldedWord) + 1);
  bool marked = false;
  int storedClass = 0;
  if (mainDictionary && mainDictionary->Lookup(foldedWord)) {
    if (caseClass != CASE_MIXED)
      return;
    marked = true;
  }
  const unsigned short user = FindInUserDictionary(word);
  if (user == kFindAccepted)
    return;
  if (user & kFindOtherCase) {
    storedClass = FindInUserDictionary(word, candidate);
    marked = true;
  }
  if (FindInSkipList(word) == kFindAccepted)
    return;
  if (FindReplacement(word, candidate))
    return;
  if (!marked || (storedClass & CASE_MIXED))
    return;
  Capitalize(candidate, caseClass | storedClass);
}

} // namespace verbalyn
