// The ranked suggester: the candidate walk against a plain distance over every word, the error
// model's costs, the order on the default English dictionary, capitals, the period, the user
// dictionary, splits, buffer bounds, side files of another dictionary, and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/candidate_walk.h"
#include "engine/commonness_file.h"
#include "engine/dictionary_builder.h"
#include "engine/dictionary_walker.h"
#include "engine/error_model.h"
#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"
#include "engine/word_numbering.h"
#include "tests/engine/small_dictionary.h"
#include "tests/support/dictionary_image.h"
#include "tests/support/temp_dir.h"

namespace verbalyn {
namespace {

using Words = std::vector<std::string>;

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Lowers just the letters A to Z; bytes from 0x80 up, such as the sharp s, stay as they are.
std::string Folded(const std::string& word) {
  std::string folded = word;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 0x20);
  }
  return folded;
}

// Damerau distance with neighbours swapped once, the plain way.
unsigned Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b. Row 0 and
  // column 0 stand for an empty word on one side, where every letter costs one insertion or
  // deletion.
  std::vector<std::vector<unsigned>> d(a.size() + 1, std::vector<unsigned>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i)
    d[i][0] = static_cast<unsigned>(i);
  for (std::size_t j = 0; j <= b.size(); ++j)
    d[0][j] = static_cast<unsigned>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0u : 1u)});
      // A swap needs two letters on each side and builds on the state before both. For "teh" and
      // "the", d[1][1] is 0, so d[3][3] becomes 1 instead of 2. The swapped pair is not edited
      // again: "ca" to "abc" costs 3 here, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// Collects each offer as spelling, edits and number. A set makes the order of the walk irrelevant,
// while a word offered with a wrong or second edit count still shows up as an extra element.
class Offers final : public CandidateSink {
public:
  void Offer(const CandidateWord& word) override {
    // Copies by length, so the offered text needs no NUL behind it.
    words.emplace(std::string(reinterpret_cast<const char*>(word.text), word.length), word.edits,
                  word.number);
  }
  std::set<std::tuple<std::string, unsigned, std::uint32_t>> words;
};

TEST(CandidateWalk, FindsExactlyTheWordsWithinBudgetWithTheirNumbers) {
  const Words list = {"a",      "ab",      "abs",      "about",   "above",    "accommodate", "accommodated",
                      "acme",   "Ted",     "tea",      "teach",   "tech",     "teeth",       "ten",
                      "the",    "thee",    "then",     "this",    "thus",     "Paris",       "parish",
                      "recede", "receive", "received", "relieve", "separate", "separately",  "desperate",
                      "eh",     "beh",     "zoo",      "NASA",    "McDonald"};
  const auto dictionary = testing::SmallDictionary(list);
  WordNumbering numbering;
  ASSERT_TRUE(numbering.Build(*dictionary));
  Words inOrder;
  // The position of a word in this enumeration is the number the walk must report for it, so the
  // dictionary's own order counts here, not the order of the list above.
  ASSERT_TRUE(ForEachWord(*dictionary, [&](std::string_view w) { inOrder.emplace_back(w); }));
  ASSERT_EQ(numbering.WordCount(), inOrder.size());

  CandidateWalk walk(*dictionary, &numbering);
  // The fields are the edits allowed for words with a favoured first letter, the edits for all
  // others, and the cap on rows. With {2, 1, 100000}, "teh" reaches words in t within two edits
  // and words in other letters within one.
  const WalkBudget budgets[] = {
      {2, 1, 100000},
      {3, 1, 100000},
      {1, 0, 100000},
      {2, 1, 100000, 1u << ('p' - 'a')}, // a rule leads to words in p
      {3, 1, 100000, 0, true, 2},        // only the typed first letter's branch, its first two letters kept
  };
  for (const char* typed :
       {"teh", "ted", "paris", "recieve", "seperate", "acomodate", "a", "zzzzzzzz", "nasa"}) {
    for (const WalkBudget& budget : budgets) {
      Offers offers;
      ASSERT_TRUE(walk.Run(U(typed), budget, offers)) << typed;
      std::set<std::tuple<std::string, unsigned, std::uint32_t>> expected;
      for (std::uint32_t n = 0; n < inOrder.size(); ++n) {
        const std::string folded = Folded(inOrder[n]);
        // A word gets the full budget if it starts with the typed letter or with one whose bit is
        // set in the mask. The range check comes first because the shift is defined only for a
        // distance from 'a' that fits the mask.
        const bool likely = folded[0] == typed[0] || (folded[0] >= 'a' && folded[0] <= 'z' &&
                                                      ((budget.alsoFirstLetters >> (folded[0] - 'a')) & 1u));
        // Repeats the walk's two restrictions in plain form. The beginning is compared over the
        // shortest of the three lengths, so a word shorter than it is not dropped for that: "a"
        // passes against "acomodate", and the distance decides.
        if ((budget.onlyFullBranches && !likely) ||
            folded.compare(0, std::min(budget.typedBeginning, std::strlen(typed)), typed, 0,
                           std::min({budget.typedBeginning, std::strlen(typed), folded.size()})) != 0)
          continue;
        const unsigned d = Distance(folded, typed);
        if (d <= (likely ? budget.edits : budget.editsOtherFirstLetter))
          expected.emplace(inOrder[n], d, n);
      }
      // Comparing whole sets catches missing words and surplus ones alike, and wrong edit counts
      // or numbers as well.
      EXPECT_EQ(offers.words, expected) << typed << " within " << budget.edits;
    }
  }
}

TEST(CandidateWalk, StopsAtTheRowCap) {
  const auto dictionary = testing::SmallDictionary({"the", "then", "this", "thus", "tea", "ten"});
  CandidateWalk walk(*dictionary, nullptr);
  Offers offers;
  // Six words need more than three rows, so the walk gives up and says so with false. The null
  // numbering shows that a walk can run without one.
  EXPECT_FALSE(walk.Run(U("teh"), WalkBudget{2, 1, 3}, offers));
  // The cap is a hard limit: the walk must stop before computing a fourth row.
  EXPECT_LE(walk.RowsComputed(), 3u);
}

TEST(ErrorModel, CostsOfTypicalMistakes) {
  const EditCosts& c = DefaultErrorModel().costs;
  struct Case {
    const char* typed;
    const char* meant;
    float cost;
  };
  // Costs are read from the model where it has a name for them, so retuning those leaves the cases
  // valid; the plain numbers belong to spelling rules. A mistake at the start of a word adds
  // firstLetter on top: "hte" pays for the swap and for the changed beginning.
  const Case cases[] = {
      {"the", "the", 0.0f},
      {"teh", "the", c.transposition},
      {"hte", "the", c.transposition + c.firstLetter},
      {"ocurred", "occurred", c.missingDoubled},
      {"occurrred", "occurred", c.extraDoubled},
      {"definately", "definitely", c.vowelForVowel},
      {"thr", "the", c.keyboardNeighbour},
      {"xat", "cat", c.keyboardNeighbour + c.firstLetter},
      {"recieve", "receive", 0.5f},            // ie for ei
      {"fone", "phone", 0.6f + c.firstLetter}, // f for ph at the start
      {"dont", "don't", 0.4f},                 // the apostrophe left out
      {"devired", "derived", c.swapAcrossOne},
      {"yatch", "yacht", c.movedLetter},
      {"gross", "gro\xDF", 0.45f}, // ss for the sharp s
      {"gros", "gro\xDF", 0.6f},
  };
  // One object serves all cases. Prepare takes the typed word and must come before Measure, which
  // gives the cost of the meant word against it; a later Prepare must leave nothing of the earlier
  // word.
  WeightedDistance distance(DefaultErrorModel());
  for (const Case& k : cases) {
    ASSERT_TRUE(distance.Prepare(U(k.typed), std::strlen(k.typed)));
    // The tolerance allows for rounding when several float costs are added up.
    EXPECT_NEAR(distance.Measure(U(k.meant), std::strlen(k.meant)), k.cost, 1e-4)
        << k.typed << " for " << k.meant;
  }
}

// Every test gets its own engine handle, so dictionaries, user words and skip words do not carry
// over from one test to the next.
class RankedTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(SC_SpellInit(&handle), SC_OK); }
  void TearDown() override { SC_SpellClose(&handle); }
  // The handle of the C interface is a SpellEngine behind a void pointer; the tests use this to
  // set a dictionary directly or look at the suggester.
  SpellEngine& engine() { return *static_cast<SpellEngine*>(handle); }
  void UseDictionary(Words words) { engine().mainDictionary = testing::SmallDictionary(std::move(words)); }

  // Calls the C function and splits its result into words. The suggestions lie one behind another,
  // each ended by a NUL, and the returned count says how many to read; with a count of zero the
  // buffer is not read as words at all.
  Words Suggest(const char* word, int maxCount = 6, int bufferSize = 512) {
    // Eight guard bytes follow the part the engine is told about. They must still hold '#'
    // afterwards, so a write just past bufferSize is noticed on every call, whatever the test is
    // about.
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize) + 8, '#');
    const int count = SC_SpellSuggestRanked(handle, word, buffer.data(), bufferSize, maxCount);
    EXPECT_TRUE(std::all_of(buffer.begin() + bufferSize, buffer.end(), [](char c) { return c == '#'; }))
        << "wrote past the buffer";
    Words out;
    for (const char* p = buffer.data(); static_cast<int>(out.size()) < count; p += std::strlen(p) + 1)
      out.emplace_back(p);
    return out;
  }

  void* handle = nullptr;
};

TEST_F(RankedTest, TheDefaultDictionaryPutsTheMeantWordFirst) {
  const std::u16string path = testing::Utf16(VERBALYN_ENGLISH_DICTIONARY);
  ASSERT_EQ(SC_SpellOpenMdr(handle, reinterpret_cast<const SC_CHAR16*>(path.c_str())), SC_OK);
  // These must come first, not merely appear. The last three also check that capitals and the
  // final period of the typed word are carried over to the suggestion.
  const std::pair<const char*, const char*> first[] = {
      {"teh", "the"},          {"recieve", "receive"},    {"definately", "definitely"},
      {"occured", "occurred"}, {"ths", "this"},           {"seperate", "separate"},
      {"wich", "which"},       {"begining", "beginning"}, {"thier", "their"},
      {"untill", "until"},     {"atleast", "at least"},   {"Teh", "The"},
      {"TEH", "THE"},          {"teh.", "the."},
  };
  for (const auto& [typed, meant] : first) {
    const Words got = Suggest(typed);
    ASSERT_FALSE(got.empty()) << typed;
    EXPECT_EQ(got[0], meant) << typed;
  }
  // For these it is enough to be among the six suggestions that Suggest asks for by default.
  const std::pair<const char*, const char*> inSix[] = {
      {"acomodate", "accommodate"},
      {"pronounciation", "pronunciation"},
      {"foriegn", "foreign"},
      {"goverment", "government"},
      {"neccessary", "necessary"},
      {"arguement", "argument"},
      {"alot", "a lot"},
  };
  for (const auto& [typed, meant] : inSix) {
    const Words got = Suggest(typed);
    EXPECT_NE(std::find(got.begin(), got.end(), meant), got.end()) << typed;
  }
}

TEST_F(RankedTest, CapitalsFollowTheTypedWordAndTheStoredOne) {
  UseDictionary({"the", "then", "Paris", "NASA", "parish"});
  // "the" is one swap away, while "then" also needs an added n, so their order is settled by
  // distance. The next two lines expect the same order with a capital first letter and with all
  // capitals.
  EXPECT_EQ(Suggest("teh", 2), (Words{"the", "then"}));
  EXPECT_EQ(Suggest("Teh", 2), (Words{"The", "Then"}));
  EXPECT_EQ(Suggest("TEH", 2), (Words{"THE", "THEN"}));
  // Stored capitals stay, whatever the typed word has.
  EXPECT_EQ(Suggest("paris", 1), (Words{"Paris"}));
  EXPECT_EQ(Suggest("Pariss", 1), (Words{"Paris"}));
  // Both are one edit away: dropping the doubled s gives "Paris", turning the last s into h gives
  // "parish". The doubled letter is expected to be the likelier mistake.
  EXPECT_EQ(Suggest("pariss", 6), (Words{"Paris", "parish"}));
  EXPECT_EQ(Suggest("nasaa", 1), (Words{"NASA"}));
}

TEST_F(RankedTest, TheSharpSIsFoundAndKeptInCapitals) {
  // 0xDF is the sharp s as a single byte. The literals are split before the e, which would
  // otherwise be read as a further hex digit.
  UseDictionary({"gro\xDF", "grob", "gross",
                 "stra\xDF"
                 "e",
                 "strafe"});
  // A doubled letter left out is likelier still than s for the sharp s.
  EXPECT_EQ(Suggest("gros", 2), (Words{"gross", "gro\xDF"}));
  // The sharp s has no capital in a single-byte Latin set, so it stays while the letters around it
  // are raised.
  EXPECT_EQ(Suggest("GROS", 2), (Words{"GROSS", "GRO\xDF"}));
  EXPECT_EQ(Suggest("Strasse", 1), (Words{"Stra\xDF"
                                          "e"}));
  // "strafe" is also just one letter away, f for the typed s, so a single s for the sharp s has to
  // rank above an ordinary wrong letter.
  EXPECT_EQ(Suggest("STRASE", 1), (Words{"STRA\xDF"
                                         "E"}));
}

TEST_F(RankedTest, PeriodSplitsAndBlockedWords) {
  UseDictionary({"the", "a", "lot", "fuck", "fucks", "duck"});
  // The period is not part of the word looked for, but it is put back on the suggestion.
  EXPECT_EQ(Suggest("teh.", 1), (Words{"the."}));
  const Words split = Suggest("alot");
  EXPECT_NE(std::find(split.begin(), split.end(), "a lot"), split.end());
  // The dictionary holds both forms and the shorter one lacks just one letter in the typed word,
  // so distance alone would offer it. The check is on the beginning of each suggestion and so
  // covers the longer form too.
  for (const std::string& word : Suggest("fuk"))
    EXPECT_NE(word.rfind("fuck", 0), 0u) << word;
}

TEST_F(RankedTest, UserDictionaryAndSkipListWordsAreCandidates) {
  UseDictionary({"the", "cat"});
  ASSERT_EQ(SC_SpellAddUdr(handle, U("verbalyn")), SC_OK);
  ASSERT_EQ(SC_SpellAddSkip(handle, U("zorbl")), SC_OK);
  EXPECT_EQ(Suggest("verbalin", 1), (Words{"verbalyn"}));
  // A user word stored in small letters takes the typed capital, as a dictionary word does.
  EXPECT_EQ(Suggest("Verbalin", 1), (Words{"Verbalyn"}));
  EXPECT_EQ(Suggest("zorbel", 1), (Words{"zorbl"}));
  // Words of the lists are as far from the typed word as the dictionary's may be, no farther.
  EXPECT_EQ(Suggest("cta"), (Words{"cat"}));
}

TEST_F(RankedTest, BuffersAndCountsAreHonoured) {
  UseDictionary({"the", "then", "tea", "ten", "thee", "tee", "toe", "tie", "eh"});
  EXPECT_EQ(Suggest("teh", 3).size(), 3u);
  // A request for more than the maximum is cut down to it, not refused.
  EXPECT_LE(Suggest("teh", 100).size(), static_cast<std::size_t>(SC_MAX_RANKED_SUGGESTIONS));
  // Only whole suggestions: "the" and its NUL take four bytes.
  EXPECT_EQ(Suggest("teh", 6, 4).size(), 1u);
  // Three bytes would hold "eh" with its NUL, yet nothing is expected: a shorter word does not
  // take the place of a better one that does not fit.
  EXPECT_TRUE(Suggest("teh", 6, 3).empty());
  char buffer[8];
  // Without room, without a count, without a word or without a handle the answer is zero
  // suggestions, not a crash.
  EXPECT_EQ(SC_SpellSuggestRanked(handle, "teh", buffer, 0, 6), 0);
  EXPECT_EQ(SC_SpellSuggestRanked(handle, "teh", buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(SC_SpellSuggestRanked(handle, nullptr, buffer, sizeof buffer, 6), 0);
  EXPECT_EQ(SC_SpellSuggestRanked(nullptr, "teh", buffer, sizeof buffer, 6), 0);
  EXPECT_TRUE(Suggest("abcdefghijklmnopqrstuvwxyz").empty()); // 26 letters
  EXPECT_TRUE(Suggest("").empty());
  // With the main dictionary closed there is nothing to suggest from, though the handle itself
  // stays open.
  SC_SpellCloseMdr(handle);
  EXPECT_TRUE(Suggest("teh").empty());
}

TEST_F(RankedTest, ASideFileOfAnotherDictionaryIsRefused) {
  testing::TempDir dir;
  // The two lists have the same number of words and differ in one, "that" against "thaw", so a
  // matching word count cannot tell the side files apart.
  const DictionaryBuildResult ours = BuildMainDictionary({"than", "that", "the", "then"});
  const DictionaryBuildResult other = BuildMainDictionary({"than", "thaw", "the", "then"});
  ASSERT_TRUE(ours.ok && other.ok);
  dir.Write("ours.vld", ours.image);
  // Levels in word order "than that the then" (the tree's order here is alphabetical):
  // "then" most common, so it leads for "thn", which is one edit from each of them.
  const std::vector<std::uint8_t> levels = {5, 5, 5, 1};
  // The side file lies beside the dictionary under the same name with its own extension, which is
  // how opening the dictionary leads to it.
  dir.Write("ours.vlc", BuildCommonnessFile(other.image, levels));
  const std::u16string path = dir.File16("ours.vld");
  ASSERT_EQ(SC_SpellOpenMdr(handle, reinterpret_cast<const SC_CHAR16*>(path.c_str())), SC_OK);
  // Refusing the side file costs only the commonness levels; the dictionary itself still gives
  // suggestions.
  EXPECT_FALSE(Suggest("thn").empty());
  // Checked after a first request because the suggester is reached through a pointer, which the
  // next line follows.
  ASSERT_TRUE(engine().rankedSuggester);
  EXPECT_EQ(engine().rankedSuggester->CommonnessStatus(), CommonnessTable::Status::Foreign);

  dir.Write("ours.vlc", BuildCommonnessFile(ours.image, levels));
  // The dictionary is opened again so that the replaced side file is read; the earlier status
  // belongs to the old one.
  ASSERT_EQ(SC_SpellOpenMdr(handle, reinterpret_cast<const SC_CHAR16*>(path.c_str())), SC_OK);
  EXPECT_EQ(Suggest("thn", 1), (Words{"then"}));
  EXPECT_EQ(engine().rankedSuggester->CommonnessStatus(), CommonnessTable::Status::Loaded);
}

TEST_F(RankedTest, MutatedFilesNeverLeaveTheBlock) {
  // Every byte of both example files through a few values: the walk and the counts must stay
  // inside the block (ASan builds watch every read) and end.
  for (auto make : {&testing::WorkedExample, &testing::WorkedExampleSequential}) {
    const testing::Bytes original = make();
    // Starts behind the 148-byte header, so each change falls in the tables or the node area.
    for (std::size_t at = 148; at < original.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x01, 0x20, 0x3F, 0x40, 0x7F, 0x80, 0xFF}) {
        // A fresh copy each time, so one byte at most differs from the example.
        testing::Bytes file = original;
        file[at] = value;
        auto dictionary = std::make_unique<MainDictionary>(u"x.vld");
        // A change that is refused at load leaves nothing to walk; the ones that get through are
        // the damaged trees this test is after.
        if (dictionary->Adopt(testing::Block(file), file.size()) != SC_OK)
          continue;
        engine().mainDictionary = std::move(dictionary);
        // The suggestions themselves are not compared, since a changed byte may well change the
        // words. Suggest still checks its guard bytes on each call.
        for (const char* word : {"ab", "cabz", "quit", "adoo", "q", "quietxyz"})
          Suggest(word);
      }
    }
  }
}

} // namespace
} // namespace verbalyn
