// The class table row by row, and the two capitalisation classifiers.
#include <gtest/gtest.h>

#include "engine/main_dictionary.h"

namespace verbalyn {
namespace {

// Pins down the character tables and case classifiers that word lookup builds on. The class table
// is compared byte by byte with ranges that must cover all 256 values, and words are run through
// both FoldWord and AsciiCaseClass. These two disagree on purpose in the expected values, so one
// cannot stand in for the other. The last tests list the letters without a capital and the
// dictionary's alphabet.
struct ClassRange {
  int first, last;
  std::uint8_t cls;
};

TEST(CharClassTable, EveryByteIsInItsRow) {
  const ClassRange rows[] = {
      {0x00, 0x00, 0xFF}, {0x01, 0x20, 0x00}, {0x21, 0x26, 0x01}, {0x27, 0x27, 0x17}, {0x28, 0x2B, 0x00},
      {0x2C, 0x2C, 0x01}, {0x2D, 0x2D, 0x17}, {0x2E, 0x2F, 0x01}, {0x30, 0x39, 0x0B}, {0x3A, 0x3B, 0x01},
      {0x3C, 0x3E, 0x00}, {0x3F, 0x40, 0x01}, {0x41, 0x5A, 0x27}, {0x5B, 0x5B, 0x00}, {0x5C, 0x5C, 0x01},
      {0x5D, 0x5D, 0x00}, {0x5E, 0x60, 0x01}, {0x61, 0x7A, 0x07}, {0x7B, 0x7B, 0x00}, {0x7C, 0x7C, 0x01},
      {0x7D, 0x7D, 0x00}, {0x7E, 0x9F, 0x01}, {0xA0, 0xA0, 0x00}, {0xA1, 0xBF, 0x01}, {0xC0, 0xDE, 0x27},
      {0xDF, 0xFF, 0x07},
  };
  int next = 0;
  for (const ClassRange& row : rows) {
    // Each row must begin right behind the last one, so a gap or an overlap stops the test.
    ASSERT_EQ(row.first, next) << "rows must cover every byte once";
    for (int c = row.first; c <= row.last; ++c)
      EXPECT_EQ(MainDictionary::CharClass(static_cast<unsigned char>(c)), row.cls) << "byte " << c;
    next = row.last + 1;
  }
  EXPECT_EQ(next, 256);
  // Setting bit 0x20 of a capital gives a lower-case letter.
  for (int c = 0; c < 256; ++c) {
    // Byte 0 has every class bit set, the one for capitals included, but is no letter.
    if (c != 0 && (CharClassTable[c] & CC_UPPER)) {
      EXPECT_EQ(CharClassTable[c | 0x20], 0x07) << "byte " << c;
    }
  }
}

struct FoldCase {
  const char* word;
  int caseClass;
  const char* folded;
};

TEST(FoldWord, CaseClassesAndFoldedForms) {
  // The class is 1 for small letters, 5 for a capital first letter, 9 for capitals and 0x10 for
  // other mixtures. Words without letters get 9, as does the empty one. An apostrophe turns
  // "DON'T" into 0x10.
  const FoldCase cases[] = {
      {"", 9, ""},
      {"A", 9, "a"},
      {"A1", 9, "a1"},
      {"a1", 1, "a1"},
      {"Paris", 5, "paris"},
      {"iPhone", 0x10, "iphone"},
      {"McDonald", 0x10, "mcdonald"},
      {"DON'T", 0x10, "don't"},
      {"\xC9t\xE9", 5, "\xE9t\xE9"},
      {"1999", 9, "1999"},
      {"\xD7", 9, "\xF7"},
      {"well-known", 1, "well-known"},
      // The sharp s has no capital: it stays in a word of capitals, which remains one.
      {"gro\xDF", 1, "gro\xDF"},
      {"Fu\xDF", 5, "fu\xDF"},
      {"STRA\xDF"
       "E",
       9,
       "stra\xDF"
       "e"},
      {"STRASSE", 9, "strasse"},
      {"Stra\xDF"
       "E",
       0x10,
       "stra\xDF"
       "e"},
      {"\xDF", 9, "\xDF"},
      {"\xDF"
       "a",
       1,
       "\xDF"
       "a"},
      // Thorn folds as the other Latin-1 capitals do.
      {"\xDEorn", 5, "\xFEorn"},
      {"\xDEORN", 9, "\xFEorn"},
      {"\xFEorn", 1, "\xFEorn"},
  };
  for (const FoldCase& c : cases) {
    // Must hold the folded word and its terminating null.
    unsigned char folded[64];
    const auto* word = reinterpret_cast<const unsigned char*>(c.word);
    EXPECT_EQ(MainDictionary::FoldWord(word, folded), c.caseClass) << c.word;
    EXPECT_STREQ(reinterpret_cast<const char*>(folded), c.folded) << c.word;
  }
}

TEST(AsciiCaseClass, LooksAtAsciiLettersOnly) {
  // Other bytes are passed over: in "\xC9t\xE9" only the "t" counts, so it is lower case here,
  // though FoldWord gives it 5. "DON'T" is upper case here, and a text without ASCII letters is
  // too.
  const std::pair<const char*, int> cases[] = {
      {"", CASE_UPPER},         {"1999", CASE_UPPER},    {"x", CASE_LOWER},     {"X", CASE_UPPER},
      {"Xy", CASE_INITIAL},     {"xY", CASE_MIXED},      {"DON'T", CASE_UPPER}, {"\xC9t\xE9", CASE_LOWER},
      {"McDonald", CASE_MIXED}, {"Paris", CASE_INITIAL}, {"paris", CASE_LOWER}, {"\xC9", CASE_UPPER},
  };
  for (const auto& [word, expected] : cases)
    EXPECT_EQ(AsciiCaseClass(reinterpret_cast<const unsigned char*>(word)), expected) << word;
  // Fixes the order of the constants as well, so renumbering them fails here.
  EXPECT_LT(CASE_LOWER, CASE_INITIAL);
  EXPECT_LT(CASE_INITIAL, CASE_UPPER);
  EXPECT_LT(CASE_UPPER, CASE_MIXED);
}

TEST(CaselessLetter, IsALowerCaseLetterWithoutACapital) {
  std::string caseless;
  for (int c = 0; c < 256; ++c) {
    if (IsCaselessLetter(static_cast<unsigned char>(c)))
      caseless.push_back(static_cast<char>(c));
  }
  // Clearing bit 0x20 of \xFF gives \xDF, which is itself a small letter and not a capital.
  EXPECT_EQ(caseless, "\xDF\xFF");
}

TEST(Alphabet, HoldsTheWordBytesInAscendingOrder) {
  // No file of this name is written; construction alone must fill the alphabet.
  MainDictionary dictionary(u"unused.vld");
  std::string expected = "'-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int c = 0xC0; c <= 0xFF; ++c)
    expected.push_back(static_cast<char>(c));
  // Two signs, ten digits, 52 ASCII letters and the 64 bytes from 0xC0 up make 128.
  ASSERT_EQ(dictionary.alphabetSize, 128);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dictionary.alphabet), dictionary.alphabetSize),
            expected);
}

} // namespace
} // namespace verbalyn
