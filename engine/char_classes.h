// Character classes of ISO 8859-1 bytes and the two capitalisation classifiers built on them.
// The table is fixed for every language: the tokenizer, word folding and the dictionary
// alphabet all read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace verbalyn {

// Class bits of CharClassTable.
inline constexpr std::uint8_t CC_TEXT = 0x01;   // part of a run of text between separators
inline constexpr std::uint8_t CC_WORD = 0x02;   // may belong to a word
inline constexpr std::uint8_t CC_LETTER = 0x04; // letters of both cases, apostrophe, hyphen
inline constexpr std::uint8_t CC_DIGIT = 0x08;
inline constexpr std::uint8_t CC_JOINER = 0x10; // apostrophe and hyphen
inline constexpr std::uint8_t CC_UPPER = 0x20;  // capital; OR 0x20 gives its lower-case letter
// The NUL has every bit set so that any bit test succeeds on it; word scanners test for it
// explicitly.
inline constexpr std::uint8_t CC_END = 0xFF;

// Case classes. Their order matters: the word lists compare them as numbers.
inline constexpr int CASE_LOWER = 1;
inline constexpr int CASE_INITIAL = 4;
inline constexpr int CASE_UPPER = 8;
inline constexpr int CASE_MIXED = 0x10;

namespace detail {
constexpr std::array<std::uint8_t, 256> BuildCharClassTable() {
  constexpr std::uint8_t separator = 0x00, text = 0x01, lower = 0x07, digit = 0x0B, joiner = 0x17,
                         capital = 0x27;
  std::array<std::uint8_t, 256> table{};
  auto set = [&table](int first, int last, std::uint8_t cls) {
    for (int c = first; c <= last; ++c)
      table[c] = cls;
  };
  set(0x01, 0x20, separator);
  set(0x21, 0x26, text);
  set(0x27, 0x27, joiner);
  set(0x28, 0x2B, separator);
  set(0x2C, 0x2C, text);
  set(0x2D, 0x2D, joiner);
  set(0x2E, 0x2F, text);
  set(0x30, 0x39, digit);
  set(0x3A, 0x3B, text);
  set(0x3C, 0x3E, separator);
  set(0x3F, 0x40, text);
  set(0x41, 0x5A, capital);
  set(0x5B, 0x5B, separator);
  set(0x5C, 0x5C, text);
  set(0x5D, 0x5D, separator);
  set(0x5E, 0x60, text);
  set(0x61, 0x7A, lower);
  set(0x7B, 0x7B, separator);
  set(0x7C, 0x7C, text);
  set(0x7D, 0x7D, separator);
  set(0x7E, 0x9F, text);
  set(0xA0, 0xA0, separator);
  set(0xA1, 0xBF, text);
  set(0xC0, 0xDE, capital);
  set(0xDF, 0xFF, lower);
  table[0x00] = CC_END;
  return table;
}
} // namespace detail

// One class byte for every byte value. The Latin-1 ranges are taken whole: 0xD7 counts as a
// capital (folding to 0xF7), 0xDE (thorn) folds to 0xFE, and 0xDF (sharp s) is a lower-case
// letter with no capital.
inline constexpr std::array<std::uint8_t, 256> CharClassTable = detail::BuildCharClassTable();

// A lower-case letter that ISO 8859-1 has no capital for (0xDF sharp s, 0xFF y diaeresis): a word
// in capitals keeps it as it is ("GROß"), so it leaves the word's capitalisation as it finds it.
constexpr bool IsCaselessLetter(unsigned char c) {
  const std::uint8_t cls = CharClassTable[c];
  return c != 0 && (cls & CC_LETTER) && !(cls & (CC_UPPER | CC_JOINER)) &&
         !(CharClassTable[c ^ 0x20] & CC_UPPER);
}

// Word folding in one table read a byte: the byte's lower-case form in the low eight bits, and
// whether it is a capital, or a letter of the lower-case group (lower-case letters with a
// capital, the apostrophe and the hyphen), which a word in capitals cannot hold.
inline constexpr std::uint16_t kFoldsCapital = 0x100;
inline constexpr std::uint16_t kFoldsLower = 0x200;
namespace detail {
constexpr std::array<std::uint16_t, 256> BuildFoldTable() {
  std::array<std::uint16_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t cls = CharClassTable[c];
    const auto byte = static_cast<unsigned char>(c);
    if (c != 0 && (cls & CC_UPPER))
      table[c] = static_cast<std::uint16_t>((c | 0x20) | kFoldsCapital);
    else if (c != 0 && (cls & CC_LETTER) && !IsCaselessLetter(byte))
      table[c] = static_cast<std::uint16_t>(c | kFoldsLower);
    else
      table[c] = static_cast<std::uint16_t>(c);
  }
  return table;
}
} // namespace detail
inline constexpr std::array<std::uint16_t, 256> FoldTable = detail::BuildFoldTable();

// The case class of a fold from what its bytes were: 9 without a lower-case group letter (the
// empty word too), 1 without a capital, 5 for one capital in front, else 0x10.
constexpr int FoldCaseClass(unsigned capitals, bool anyLower, bool firstIsCapital) {
  if (!anyLower)
    return CASE_LOWER | CASE_UPPER;
  if (capitals == 0)
    return CASE_LOWER;
  return capitals == 1 && firstIsCapital ? CASE_LOWER | CASE_INITIAL : CASE_MIXED;
}

// Copies the `length` bytes at `text` to `copy` and their lower-case fold to `folded`, each then
// NUL-terminated, and answers the fold's case class, as MainDictionary::FoldWord does.
inline int CopyAndFold(const unsigned char* text, std::size_t length, unsigned char* copy,
                       unsigned char* folded) {
  unsigned capitals = 0, lower = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = text[i];
    const std::uint16_t fold = FoldTable[c];
    copy[i] = c;
    folded[i] = static_cast<unsigned char>(fold);
    capitals += (fold & kFoldsCapital) != 0;
    lower |= fold;
  }
  copy[length] = 0;
  folded[length] = 0;
  return FoldCaseClass(capitals, (lower & kFoldsLower) != 0,
                       length > 0 && (FoldTable[text[0]] & kFoldsCapital));
}

// Classifies a NUL-terminated word by its ASCII letters alone; bytes above 0x7F count as
// non-letters. Answers CASE_UPPER for a word without ASCII letters, the empty word included.
int AsciiCaseClass(const unsigned char* word);

// The capitalisation rule of suggestions: with CASE_UPPER every a to z becomes A to Z, else with
// CASE_INITIAL the first letter does when it is a to z; other letters keep their case.
void Capitalize(unsigned char* text, int caseBits);

} // namespace verbalyn
