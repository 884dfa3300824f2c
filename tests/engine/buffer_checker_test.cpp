// The buffer checker over a small dictionary: tokens, the ignore rules, the verdict order and the
// reports with their proposals, as a table of texts; then resuming, and texts longer than a
// 16-bit report can reach.
#include <gtest/gtest.h>

#include <string>

#include "engine/ignore_rules.h"
#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"
#include "tests/engine/small_dictionary.h"

namespace verbalyn {
namespace {

// Checks texts through the C interface and compares the fields of the report block. The fixture
// opens an engine, hands it a small main dictionary directly and fills the user, skip and replace
// lists. Check sets the options, scans from the start and returns a block that still points into
// the fixture's buffers, so a test can move its text pointer and call the checker again to resume.
// Two tests at the end call the ignore rules without an engine.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Adds no ignore rule of its own; Check still sets SC_OPT_DEFAULT with it.
constexpr long kNone = 0;
constexpr long kUpper = SC_OPT_IGNORE_UPPERCASE;
constexpr long kNumbers = SC_OPT_IGNORE_NUMBERS;
constexpr long kRoman = SC_OPT_IGNORE_ROMAN;
constexpr long kInternet = SC_OPT_IGNORE_INTERNET;

class CheckerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SC_SpellInit(&handle), SC_OK);
    // Entries are matched with their points and capitals. "word." passes while "word" is reported,
    // and "london" is not accepted for "London". Changing an entry can alter several rows of the
    // table below.
    engine().mainDictionary = testing::SmallDictionary({"the",
                                                        "cat",
                                                        "cats",
                                                        "am",
                                                        "a",
                                                        "lot",
                                                        "well",
                                                        "known",
                                                        "word.",
                                                        "and",
                                                        "or",
                                                        "is",
                                                        "it",
                                                        "London",
                                                        "hello",
                                                        "don't",
                                                        "e.g.",
                                                        "gro\xDF",
                                                        "fu\xDF",
                                                        "wei\xDF",
                                                        "stra\xDF"
                                                        "e",
                                                        "\xFEorn"});
    for (const char* word : {"Paris", "zorbl", "McDonald", "Etc."})
      ASSERT_EQ(SC_SpellAddUdr(handle, U(word)), SC_OK);
    ASSERT_EQ(SC_SpellAddSkip(handle, U("frobnicate")), SC_OK);
    // The pairs are in small letters; the proposal takes the capitals of the text, so "Teh" gives
    // "The" and "TEH" gives "THE".
    ASSERT_EQ(SC_SpellAddReplace(handle, U("teh"), U("the")), SC_OK);
    ASSERT_EQ(SC_SpellAddReplace(handle, U("adn"), U("and")), SC_OK);
  }
  void TearDown() override { SC_SpellClose(&handle); }
  SpellEngine& engine() { return *static_cast<SpellEngine*>(handle); }

  SCB Check(const std::string& text, long options) {
    SC_SpellOptions(handle, SC_OPT_DEFAULT | options);
    // The block holds a plain pointer, so the text is kept in a member. The returned block is good
    // only until the next Check, which overwrites this text and the proposal.
    text_ = text;
    // A known text beforehand shows which kinds leave the proposal alone.
    std::snprintf(proposal_, sizeof proposal_, "untouched");
    SCB scb{};
    scb.text = text_.c_str();
    // The cast keeps the low 16 bits, so 65538 characters become 2. The test of far offsets still
    // expects an error at 65535 in such a text, so the scan has to follow the terminating null and
    // not this length.
    scb.textLength = static_cast<unsigned short>(text_.size());
    scb.proposal = proposal_;
    // One less than the array holds, which leaves a byte for the terminating null.
    scb.proposalSize = 255;
    EXPECT_EQ(SC_SpellCheckBuffer(handle, &scb), SC_OK);
    return scb;
  }

  void* handle = nullptr;
  std::string text_;
  char proposal_[256] = {};
};

struct CheckCase {
  std::string text;
  long options;
  // 0 is no error, 5 a wrong capitalisation, 6 a word not found and 7 an entry of the replace
  // list.
  unsigned short kind;
  unsigned short offset = 0;
  // The word's length leaves out the punctuation behind it, and the token's length counts it:
  // "etc." has 3 and 4. Brackets separate tokens and count in neither, so "((teh))" has 3 and 3 at
  // offset 2.
  unsigned short wordLength = 0;
  unsigned short tokenLength = 0;
  const char* proposal = "untouched"; // as left for kinds without a proposal
};

TEST_F(CheckerTest, ReportsTheFirstProblemOfEachText) {
  const std::string letters41(41, 'q'), letters40(40, 'q');
  // Some rows come in pairs that mark a boundary. Forty letters are looked up and reported, but
  // forty-one pass unchecked. "R2D2" passes under the number rule and also under the capitals
  // rule, since digits do not spoil a word of capitals, whereas the apostrophe in "XYZ'Q" does.
  // "MCDONALD" gets the user dictionary's spelling as its proposal, but "LONDON" is simply not
  // found in the main one.
  const CheckCase cases[] = {
      // Nothing to check.
      {"", kNone, 0},
      {"  ,;.!? -- '' ( ) ", kNone, 0},
      {"1999 42 7", kNone, 0},
      {"the cat is a cat.", kNone, 0},
      // The lone "i": one-character tokens pass; with punctuation it is a capitalisation error.
      {"i am", kNone, 0},
      {"i, am", kNone, 5, 0, 1, 2, "i,"},
      {"i, am", kRoman, 0},
      // Replacements, and the period that belongs to the word for the replace list.
      {"Teh cat.", kNone, 7, 0, 3, 3, "The"},
      {"the TEH", kNone, 7, 4, 3, 3, "THE"},
      {"the teh.", kNone, 6, 4, 3, 4, "untouched"},
      {"((teh))", kNone, 7, 2, 3, 3, "the"},
      // Dotted words.
      {"word.", kNone, 0},
      {"word", kNone, 6, 0, 4, 4, "untouched"},
      {"xyzzy.", kNone, 6, 0, 5, 6, "untouched"},
      {"it is e.g. a cat", kNone, 0},
      {"etc.", kNone, 5, 0, 3, 4, "Etc."},
      // Capitals.
      {"ABC", kUpper, 0},
      {"ABC", kNone, 6, 0, 3, 3, "untouched"},
      {"XYZ'Q", kUpper, 6, 0, 5, 5, "untouched"},
      {"DON'T", kNone, 0},
      {"London LONDON", kNone, 6, 7, 6, 6, "untouched"},
      {"london", kNone, 6, 0, 6, 6, "untouched"},
      // Digits.
      {"R2D2", kNumbers, 0},
      {"R2D2", kUpper, 0},
      {"R2D2", kNone, 6, 0, 4, 4, "untouched"},
      {"3rd", kNone, 6, 0, 3, 3, "untouched"},
      // Compounds.
      {"well-known", kNone, 0},
      {"well-known.", kNone, 0},
      {"and/or", kNone, 0},
      {"12-cat-99", kNone, 0},
      {"cat-2", kNone, 6, 0, 5, 5},
      {"well-knwn", kNone, 6, 0, 9, 9, "untouched"},
      // Addresses.
      {"www.example.xx", kInternet, 0},
      {"www.example.xx", kNone, 6, 0, 14, 14, "untouched"},
      {"http://x.yy/zz", kInternet, 0},
      {"someone@somewhere", kInternet, 0},
      {"see.community", kInternet, 0},
      {"a@b@c", kInternet, 6, 0, 5, 5, "untouched"},
      // Roman numerals.
      {"MCMXCIV xiv mix", kRoman, 0},
      {"iiii", kRoman, 6, 0, 4, 4, "untouched"},
      {"xxxix", kRoman, 6, 0, 5, 5, "untouched"},
      {"xiv", kNone, 6, 0, 3, 3, "untouched"},
      // Length limits.
      {letters41, kNone, 0},
      {letters40, kNone, 6, 0, 40, 40, "untouched"},
      // The user dictionary and the skip list, and the capitalisation proposal.
      {"Zorbl ZORBL zorbl", kNone, 0},
      {"frobnicate Frobnicate", kNone, 0},
      {"paris is", kNone, 5, 0, 5, 5, "Paris"},
      {"paris, is", kNone, 5, 0, 5, 6, "paris,"},
      {"MCDONALD", kNone, 5, 0, 8, 8, "McDonald"},
      {"paris" + std::string(50, ','), kNone, 5, 0, 5, 55, ""},
      // The sharp s and the thorn are letters: each word below is whole.
      {"gro\xDF Fu\xDF wei\xDF", kNone, 0},
      {"GRO\xDF STRA\xDF"
       "E Stra\xDF"
       "e",
       kNone, 0},
      {"\xDEorn \xDEORN \xFEorn", kNone, 0},
      {"gro\xDF gro\xDF"
       "er",
       kNone, 6, 5, 6, 6, "untouched"},
      {"wei\xDF\xDF.", kNone, 6, 0, 5, 6, "untouched"},
      {"\xDEorns", kNone, 6, 0, 5, 5, "untouched"},
      {"GRO\xDF"
       "ER",
       kUpper, 0},
      {"Gro\xDF"
       "er",
       kUpper, 6, 0, 6, 6, "untouched"},
      // Other words.
      {"the adn cat", kNone, 7, 4, 3, 3, "and"},
      {"caf\xe9 cat", kNone, 6, 0, 4, 4, "untouched"},
      {"hello,world", kNone, 6, 0, 11, 11, "untouched"},
  };
  for (const CheckCase& c : cases) {
    // Names the row in each failure, as all of them share the same lines below.
    SCOPED_TRACE("text \"" + c.text + "\" options " + std::to_string(c.options));
    const SCB scb = Check(c.text, c.options);
    // A wrong kind ends the whole test, so the rows after it are not run.
    ASSERT_EQ(scb.errorKind, c.kind);
    // Without an error only the kind is written, so the other fields have nothing to compare.
    if (c.kind == 0)
      continue;
    EXPECT_EQ(scb.errorOffset, c.offset);
    EXPECT_EQ(scb.wordLength, c.wordLength);
    EXPECT_EQ(scb.tokenLength, c.tokenLength);
    // These two hold the same values in every report, whatever its kind.
    EXPECT_EQ(scb.fixedA, 1);
    EXPECT_EQ(scb.fixedB, 6);
    EXPECT_STREQ(proposal_, c.proposal);
  }
}

TEST_F(CheckerTest, ResumesBehindTheReportedToken) {
  const std::string text = "teh teh";
  SCB scb = Check(text, kNone);
  ASSERT_EQ(scb.errorKind, SCB_AUTO_REPLACE);
  EXPECT_EQ(scb.errorOffset, 0);
  EXPECT_EQ(scb.tokenLength, 3);
  // Skips 0 + 3 characters and leaves " teh". The next offset counts from this new start, hence 1
  // and not 4.
  scb.text += scb.errorOffset + scb.tokenLength;
  // A value that is no kind proves that the next call writes the field.
  scb.errorKind = 0xFFFF;
  SC_SpellCheckBuffer(handle, &scb);
  ASSERT_EQ(scb.errorKind, SCB_AUTO_REPLACE);
  EXPECT_EQ(scb.errorOffset, 1);
  scb.text += scb.errorOffset + scb.tokenLength;
  // The text is now used up; this mark must survive the last call.
  scb.errorOffset = 77;
  SC_SpellCheckBuffer(handle, &scb);
  EXPECT_EQ(scb.errorKind, SCB_NO_ERROR);
  EXPECT_EQ(scb.errorOffset, 77); // only the kind is written at the end
}

TEST_F(CheckerTest, NeverReportsAnOffsetBeyondSixteenBits) {
  // An error within reach is reported where it is.
  SCB scb = Check(std::string(65000, ' ') + "zzq", kNone);
  ASSERT_EQ(scb.errorKind, SCB_WORD_NOT_FOUND);
  EXPECT_EQ(scb.errorOffset, 65000);
  // One farther out cannot be pointed at: the scan ends there, and the caller checks the rest
  // of such a text as a text of its own.
  scb = Check(std::string(70000, ' ') + "zzq", kNone);
  EXPECT_EQ(scb.errorKind, SCB_NO_ERROR);
  // 65535 is the largest value an unsigned short holds, so this is the last place a report can
  // point at.
  scb = Check(std::string(65535, ' ') + "zzq", kNone);
  EXPECT_EQ(scb.errorKind, SCB_WORD_NOT_FOUND);
  EXPECT_EQ(scb.errorOffset, 65535);
}

TEST_F(CheckerTest, ACutTokenLengthResumesInsideItsPunctuation) {
  const std::string text = "zzq" + std::string(70000, ',') + " qqz";
  SCB scb = Check(text, kNone);
  ASSERT_EQ(scb.errorKind, SCB_WORD_NOT_FOUND);
  EXPECT_EQ(scb.wordLength, 3);
  // The token is 3 + 70000 characters long. Its length stops at the 16-bit maximum and does not
  // wrap round to 4467.
  EXPECT_EQ(scb.tokenLength, 65535);
  const char* resume = scb.text + scb.errorOffset + scb.tokenLength;
  // 70003 - 65535 leaves 4468 commas ahead of " qqz". Commas alone make no word, so the next
  // report is the last word, with its offset counted from here.
  scb.text = resume;
  SC_SpellCheckBuffer(handle, &scb);
  ASSERT_EQ(scb.errorKind, SCB_WORD_NOT_FOUND);
  EXPECT_EQ(std::string(resume + scb.errorOffset, scb.wordLength), "qqz");
}

TEST_F(CheckerTest, WithoutMainDictionaryOnlyTheListsAcceptWords) {
  // "zorbl" is then accepted by the user dictionary and "frobnicate" by the skip list. "the" is
  // only the replacement for "teh", which does not make it a known word.
  engine().mainDictionary.reset();
  EXPECT_EQ(Check("zorbl frobnicate", kNone).errorKind, SCB_NO_ERROR);
  EXPECT_EQ(Check("the", kNone).errorKind, SCB_WORD_NOT_FOUND);
}

TEST(IgnoreRules, RomanNumerals) {
  // Capitals and small letters may mix. Pairs that subtract, such as "iv", "xl" and "cd", are
  // taken, but "ic" is not. "mix" reads as 1009, so the Roman rule also lets that English word
  // pass.
  for (const char* word : {"xiv", "mcmxc", "viii", "iv", "mix", "xxxiv", "MCMXCIV", "XiV", "mmm", "cd", "xl"})
    EXPECT_TRUE(IsRomanNumeral(U(word))) << word;
  for (const char* word : {"xxxix", "iiii", "mmmm", "vv", "ic", "abc", "xivx"})
    EXPECT_FALSE(IsRomanNumeral(U(word))) << word;
}

TEST(IgnoreRules, InternetAddresses) {
  for (const char* word : {"www.x", "HTTP://x", "ftp.x", "https:", "a@b", "x.COM", "see.community",
                           "me!you@host", "dir/~user@host", "x-y.edu"})
    EXPECT_TRUE(IsInternetAddress(U(word))) << word;
  // One @ is allowed, and a slash may stand before it but not after it. Neither an accented letter
  // nor an underscore may stand in the name. "x.co" falls short of the ".com" that is enough in
  // "see.community", even with more letters behind it.
  for (const char* word : {"a@b@c", "a@b/c", "plain", "caf\xe9@x", "a_b@c", "x.co"})
    EXPECT_FALSE(IsInternetAddress(U(word))) << word;
}

} // namespace
} // namespace verbalyn
