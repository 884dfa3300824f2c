// The word lists: capitalisation rules of lookups and replacements, insertion, order and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/verbalyn_engine.h"
#include "engine/word_list.h"

namespace verbalyn {
namespace {

// Checks WordList in memory: lookups, insertions and replacement pairs, with a freshly reset list
// for each table case. Insertion leans on lookup, since a word goes in only when the list does not
// yet accept it as written. Find answers 1 for an accepted key, 0x40 for one listed only in other
// capitals and 0 for one not listed; given a buffer, it copies the entry and answers with its
// class instead.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }
// The pointer is good only while the string lives. A temporary lasts until the end of the full
// expression, so U(std::string(...)) inside a call is fine.
const unsigned char* U(const std::string& s) { return U(s.c_str()); }

std::vector<std::string> Entries(const WordList& list) {
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    out.emplace_back(reinterpret_cast<const char*>(list.Entry(i)));
  return out;
}

struct FindCase {
  std::vector<const char*> listed;
  const char* key;
  unsigned short expected;
};

TEST(WordListFind, AcceptsOnlyCapitalisationsTheEntryAllows) {
  const FindCase cases[] = {
      {{"paris"}, "paris", 1},
      {{"paris"}, "Paris", 1},
      {{"paris"}, "PARIS", 1},
      {{"paris"}, "pARIS", 1},
      {{"Paris"}, "paris", 0x40},
      {{"Paris"}, "Paris", 1},
      {{"Paris"}, "PARIS", 1},
      {{"Paris"}, "pARIS", 1},
      {{"PARIS"}, "Paris", 0x40},
      {{"McDonald"}, "McDonald", 1},
      {{"McDonald"}, "MCDONALD", 0x40},
      {{"McDonald"}, "mcdonald", 0x40},
      {{"McDonald"}, "McDONALD", 0x40},
      {{"Paris", "paris"}, "paris", 1},
      {{"Paris"}, "Pari", 0},
      {{"Paris"}, "Pariss", 0},
      {{}, "paris", 0},
      // Neighbours in a longer list: the run of equal entries is walked from its lowest index.
      {{"apple", "Paris", "pear", "zebra", "kiwi", "PARIS"}, "paris", 0x40},
      {{"apple", "PARIS", "pear", "zebra", "kiwi", "Paris"}, "Paris", 1},
  };
  for (const FindCase& c : cases) {
    WordList list;
    ASSERT_TRUE(list.Reset());
    // AddWord skips what the list already accepts, so a case's words are not always all stored:
    // after Paris, PARIS adds nothing, while after PARIS, Paris is added.
    for (const char* word : c.listed)
      ASSERT_EQ(list.AddWord(U(word)), SC_OK);
    EXPECT_EQ(list.Find(U(c.key)), c.expected) << c.key << " in a list of " << c.listed.size();
  }
}

TEST(WordListFind, WithBufferCopiesTheEntryAndAnswersItsClass) {
  WordList list;
  ASSERT_TRUE(list.Reset());
  for (const char* word : {"Paris", "McDonald", "teh", "NASA"})
    ASSERT_EQ(list.AddWord(U(word)), SC_OK);
  // Value 1 is the base; Paris adds 4, NASA 8 and McDonald 0x10, giving 5, 9 and 0x11. The key's
  // capitals do not matter here: paris gets 5, where the call without a buffer answers 0x40.
  struct {
    const char* key;
    unsigned short result;
    const char* copied;
  } cases[] = {{"paris", 5, "Paris"}, {"MCDONALD", 0x11, "McDonald"}, {"TEH", 1, "teh"}, {"nasa", 9, "NASA"}};
  for (const auto& c : cases) {
    unsigned char out[16] = {};
    EXPECT_EQ(list.Find(U(c.key), out), c.result) << c.key;
    EXPECT_STREQ(reinterpret_cast<char*>(out), c.copied);
  }
  unsigned char out[16] = "unchanged";
  EXPECT_EQ(list.Find(U("london"), out), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "unchanged");
}

TEST(WordListInsert, StoresAWordOnlyWhenNotYetAcceptedAsWritten) {
  WordList lowerFirst;
  ASSERT_TRUE(lowerFirst.Reset());
  EXPECT_EQ(lowerFirst.AddWord(U("paris")), SC_OK);
  EXPECT_EQ(lowerFirst.AddWord(U("Paris")), SC_OK);
  EXPECT_EQ(lowerFirst.AddWord(U("PARIS")), SC_OK);
  EXPECT_EQ(Entries(lowerFirst), std::vector<std::string>{"paris"});

  // The reverse order stores both: Paris does not accept paris, so the later word is still needed.
  WordList capitalFirst;
  ASSERT_TRUE(capitalFirst.Reset());
  for (const char* word : {"apple", "Paris", "zebra", "paris"})
    EXPECT_EQ(capitalFirst.AddWord(U(word)), SC_OK);
  const std::vector<std::string> entries = Entries(capitalFirst);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], "apple");
  EXPECT_EQ(entries[3], "zebra");
  EXPECT_TRUE((entries[1] == "Paris" && entries[2] == "paris") ||
              (entries[1] == "paris" && entries[2] == "Paris"));
  EXPECT_EQ(capitalFirst.Find(U("paris")), 1);
}

TEST(WordListInsert, KeepsCaseBlindOrderThroughGrowth) {
  // Enough words to grow the offset table many times and the pool on every insertion.
  std::vector<std::string> words;
  for (int i = 0; i < 600; ++i) {
    std::string word;
    // Reads i in base 7, taking one letter from each remaining quotient; word.empty() lets i = 0
    // give a letter too. For i = 10, n is 10 and then 1, so the letters are k and B, and the word
    // is kB0.
    for (int n = i; n > 0 || word.empty(); n /= 7)
      word.push_back(static_cast<char>((n % 2 ? 'A' : 'a') + n % 26));
    words.push_back(word + std::to_string(i % 10));
  }
  std::mt19937 random(7);
  std::shuffle(words.begin(), words.end(), random);
  WordList list;
  ASSERT_TRUE(list.Reset());
  for (const std::string& word : words)
    ASSERT_EQ(list.AddWord(U(word)), SC_OK);
  for (std::uint32_t i = 1; i < list.Count(); ++i)
    EXPECT_LE(CompareCaseBlind(list.Entry(i - 1), list.Entry(i)), 0) << i;
  for (const std::string& word : words)
    EXPECT_EQ(list.Find(U(word)), 1) << word;
  EXPECT_EQ(list.Find(U("no such word")), 0);
}

TEST(WordListInsert, RefusesAnEntryBeyondTheSizeGuard) {
  WordList list;
  ASSERT_TRUE(list.Reset());
  // With the initial recorded capacity of 256, an entry of 65279 bytes with its NUL still fits.
  EXPECT_EQ(list.AddWord(U(std::string(65279, 'a'))), SC_ERR_LIST_FULL);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.AddWord(U(std::string(65278, 'a'))), SC_OK);
  // The long first entry raised the recorded capacity: only short entries fit beside it now.
  EXPECT_EQ(list.AddWord(U(std::string(300, 'b'))), SC_ERR_LIST_FULL);
  EXPECT_EQ(list.AddWord(U("short")), SC_OK);
  EXPECT_EQ(list.Count(), 2u);
}

TEST(WordListInsert, ResetEmptiesAndKeepsTheListUsable) {
  WordList list;
  ASSERT_TRUE(list.Reset());
  ASSERT_EQ(list.AddWord(U("one")), SC_OK);
  ASSERT_EQ(list.AddWord(U("two")), SC_OK);
  ASSERT_TRUE(list.Reset());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Find(U("one")), 0);
  EXPECT_EQ(list.AddWord(U("three")), SC_OK);
  EXPECT_EQ(list.Find(U("three")), 1);
  // A released list takes storage again at its first word.
  list.Release();
  EXPECT_EQ(list.AddWord(U("four")), SC_OK);
  EXPECT_EQ(list.AddWord(U("five")), SC_OK);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"five", "four"}));
}

struct ReplacementCase {
  const char* word;
  const char* replacement;
  const char* key;
  const char* expected; // null: no replacement
};

TEST(WordListReplacement, CarriesTheKeysCapitalisationOver) {
  // The key's capitals must be ones the stored word allows: teh serves Teh and TEH, Teh serves TEH
  // but not teh, and McD serves itself but not MCD. The key tEH gets nothing here, though Find
  // accepts pARIS for paris. A period counts as part of the word, so the pair for adn does not
  // serve "Adn." while the one for "teh." serves "Teh.". In the last case only the t is raised;
  // the byte 0xE9 stays.
  const ReplacementCase cases[] = {
      {"teh", "the", "teh", "the"},
      {"teh", "the", "Teh", "The"},
      {"teh", "the", "TEH", "THE"},
      {"Teh", "the", "teh", nullptr},
      {"Teh", "the", "Teh", "The"},
      {"Teh", "the", "TEH", "THE"},
      {"TEH", "the", "Teh", nullptr},
      {"teh", "the", "tEH", nullptr},
      {"McD", "mcdonald's", "McD", "mcdonald's"},
      {"McD", "x", "MCD", nullptr},
      {"teh", "the end", "TEH", "THE END"},
      {"adn", "and", "Adn.", nullptr},
      {"teh.", "the.", "Teh.", "The."},
      {"x1", "\xe9t\xe9", "X1", "\xe9T\xe9"},
  };
  for (const ReplacementCase& c : cases) {
    WordList list;
    ASSERT_TRUE(list.Reset());
    ASSERT_EQ(list.AddPair(U(c.word), U(c.replacement)), SC_OK);
    unsigned char out[84] = {};
    EXPECT_EQ(list.FindReplacement(U(c.key), out), c.expected ? 1 : 0) << c.word << " / " << c.key;
    if (c.expected) {
      EXPECT_STREQ(reinterpret_cast<char*>(out), c.expected) << c.word << " / " << c.key;
    }
    EXPECT_EQ(list.FindReplacement(U(c.key)), c.expected ? 1 : 0);
  }
}

TEST(WordListReplacement, FirstPairWinsAndLongPairsAreRefused) {
  WordList list;
  ASSERT_TRUE(list.Reset());
  EXPECT_EQ(list.AddPair(U("teh"), U("the")), SC_OK);
  // SC_OK does not mean stored: teh already has a pair, so the second is ignored and the first
  // replacement stays.
  EXPECT_EQ(list.AddPair(U("teh"), U("ten")), SC_OK);
  EXPECT_EQ(list.Count(), 1u);
  unsigned char out[84] = {};
  ASSERT_EQ(list.FindReplacement(U("teh"), out), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "the");

  // Word and replacement share 82 bytes at most.
  EXPECT_EQ(list.AddPair(U(std::string(41, 'a')), U(std::string(41, 'b'))), SC_OK);
  // 41 + 42 = 83, one over the limit. The refusal leaves no trace, as the lookup below shows.
  EXPECT_EQ(list.AddPair(U(std::string(41, 'c')), U(std::string(42, 'd'))), SC_ERR_LIST_FULL);
  EXPECT_EQ(list.FindReplacement(U(std::string(41, 'c'))), 0);
  ASSERT_EQ(list.FindReplacement(U(std::string(41, 'a')), out), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), std::string(41, 'b'));
  // A short buffer gets a cut copy, never more than it holds.
  unsigned char small[8];
  // small is not initialised, so the comparison also relies on the NUL being written: seven
  // letters and the NUL fill the 8 bytes.
  ASSERT_EQ(list.FindReplacement(U(std::string(41, 'a')), small), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(small), "bbbbbbb");
}

} // namespace
} // namespace verbalyn
