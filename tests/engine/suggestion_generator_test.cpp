// The suggestion generator's order on small dictionaries: the edits in their fixed order, the
// typed capitalisation, the period, the split, the blocked prefix, the user dictionary's
// capitals, and the length limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"
#include "tests/engine/small_dictionary.h"

namespace verbalyn {
namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

class SuggestTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(SC_SpellInit(&handle), SC_OK); }
  void TearDown() override { SC_SpellClose(&handle); }
  SpellEngine& engine() { return *static_cast<SpellEngine*>(handle); }
  void UseDictionary(std::vector<std::string> words) {
    engine().mainDictionary = testing::SmallDictionary(std::move(words));
  }

  // Every suggestion for `word`, in order, up to `limit`.
  std::vector<std::string> Suggest(const std::string& word, std::size_t limit = 50) {
    std::vector<std::string> out;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", word.c_str());
    while (out.size() < limit && SC_SpellSuggest(handle, buffer) == 1) {
      out.emplace_back(buffer);
      buffer[0] = 0;
    }
    return out;
  }

  void* handle = nullptr;
};

using Words = std::vector<std::string>;

TEST_F(SuggestTest, EditsComeInTheirFixedOrder) {
  UseDictionary({"the", "eth", "ten", "tea", "tech", "Tel", "teeh"});
  // Doubling, transposition (eth at 0, the at 1), replacement, insertion.
  EXPECT_EQ(Suggest("teh"), (Words{"teeh", "eth", "the", "tea", "ten", "tech"}));
}

TEST_F(SuggestTest, SuggestionsTakeTheTypedCapitalisation) {
  UseDictionary({"the", "eth", "ten", "Tel"});
  // A capitalised word gets one more round on its capitalised form, which finds "Tel".
  EXPECT_EQ(Suggest("Teh"), (Words{"Eth", "The", "Ten", "Tel"}));
  EXPECT_EQ(Suggest("TEH"), (Words{"ETH", "THE", "TEN"}));
}

TEST_F(SuggestTest, TheSharpSIsInsertedAndSubstituted) {
  UseDictionary({"gro\xDF", "stra\xDF"
                            "e"});
  EXPECT_EQ(Suggest("gros"), (Words{"gro\xDF"}));
  EXPECT_EQ(Suggest("GROS"), (Words{"GRO\xDF"}));
  EXPECT_EQ(Suggest("strae"), (Words{"stra\xDF"
                                     "e"}));
  EXPECT_EQ(Suggest("STRAE"), (Words{"STRA\xDF"
                                     "E"}));
}

TEST_F(SuggestTest, APeriodIsPutBackExceptOnSplits) {
  UseDictionary({"the", "ten", "a", "lot"});
  EXPECT_EQ(Suggest("teh."), (Words{"the.", "ten."}));
  // Deletion comes before the split; the capitalised round deletes the capital too.
  EXPECT_EQ(Suggest("alot"), (Words{"lot", "a lot"}));
  EXPECT_EQ(Suggest("Alot."), (Words{"Lot.", "A lot", "Lot."}));
}

TEST_F(SuggestTest, TheWordItselfComesFirstWhenItsFoldIsKnown) {
  UseDictionary({"cat", "cart"});
  EXPECT_EQ(Suggest("CAT", 1), (Words{"CAT"}));
  EXPECT_EQ(Suggest("Cat", 1), (Words{"Cat"}));
}

TEST_F(SuggestTest, CandidatesWithTheBlockedPrefixAreDropped) {
  UseDictionary({"fuckup", "fuck", "up", "duckup"});
  EXPECT_EQ(Suggest("fuckup"), (Words{"duckup", "fuck up"}));
}

TEST_F(SuggestTest, UserDictionaryCapitalsNeedTheTypedWordsJustification) {
  UseDictionary({"pairs"});
  ASSERT_EQ(SC_SpellAddUdr(handle, U("Paris")), SC_OK);
  EXPECT_EQ(Suggest("paris", 1), (Words{"Paris"}));
  EXPECT_EQ(Suggest("parus"), Words{});
  EXPECT_EQ(Suggest("Parus", 1), (Words{"Paris"}));
  // Replacing a letter by its own capital meets the entry again: duplicates are the caller's.
  EXPECT_EQ(Suggest("paris."), (Words{"Paris.", "pairs.", "Paris.", "Paris.", "Paris.", "Paris.", "Paris."}));
}

TEST_F(SuggestTest, AWordInBothDictionariesComesTwice) {
  UseDictionary({"the"});
  ASSERT_EQ(SC_SpellAddUdr(handle, U("the")), SC_OK);
  EXPECT_EQ(Suggest("teh"), (Words{"the", "the"}));
}

TEST_F(SuggestTest, WithoutMainDictionaryOnlyTheUserDictionaryAccepts) {
  ASSERT_EQ(SC_SpellAddUdr(handle, U("zorbl")), SC_OK);
  EXPECT_EQ(Suggest("zorbll"), (Words{"zorbl"}));
  EXPECT_EQ(Suggest("zorbk"), Words{});
}

TEST_F(SuggestTest, LongWordsGetNothingAndLeaveTheGeneratorWhereItWas) {
  UseDictionary({"the", "eth", "ten"});
  char buffer[256] = "teh";
  ASSERT_EQ(SC_SpellSuggest(handle, buffer), 1);
  EXPECT_STREQ(buffer, "eth");
  std::snprintf(buffer, sizeof buffer, "%s", std::string(26, 'x').c_str());
  EXPECT_EQ(SC_SpellSuggest(handle, buffer), 0);
  EXPECT_EQ(std::string(buffer), std::string(26, 'x'));
  buffer[0] = 0;
  ASSERT_EQ(SC_SpellSuggest(handle, buffer), 1);
  EXPECT_STREQ(buffer, "the");
  // 25 characters still start the generator.
  std::snprintf(buffer, sizeof buffer, "%s", (std::string(24, 'x') + "q").c_str());
  EXPECT_EQ(SC_SpellSuggest(handle, buffer), 0);
  buffer[0] = 0;
  EXPECT_EQ(SC_SpellSuggest(handle, buffer), 0);
}

} // namespace
} // namespace verbalyn
