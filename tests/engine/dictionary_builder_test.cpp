// The dictionary compiler: every list must come back exactly, through the walk and through
// Lookup, whatever node kinds and format limits it forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/candidate_walk.h"
#include "engine/dictionary_builder.h"
#include "engine/dictionary_walker.h"
#include "engine/main_dictionary.h"
#include "engine/word_numbering.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn {
namespace {

using Words = std::vector<std::string>;

Words Sorted(Words words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

struct Built {
  DictionaryBuildResult result;
  std::unique_ptr<MainDictionary> dictionary = std::make_unique<MainDictionary>(u"built.vld");
};

Built BuildAndLoad(const Words& words, DictionaryBuildOptions options = {}) {
  Built built;
  built.result = BuildMainDictionary(words, options);
  EXPECT_TRUE(built.result.ok) << built.result.error;
  if (built.result.ok) {
    const auto& image = built.result.image;
    EXPECT_EQ(built.dictionary->Adopt(testing::Block(image), image.size()), SC_OK);
  }
  return built;
}

bool Holds(const MainDictionary& dictionary, const std::string& word) {
  return dictionary.Lookup(reinterpret_cast<const unsigned char*>(word.c_str())) == 1;
}

// The walk gives back exactly `words`, Lookup accepts each of them, and rejects every near miss
// (a letter dropped, doubled, changed or added) that is not itself in the list.
void ExpectRoundTrip(const Words& words, const MainDictionary& dictionary) {
  Words listed;
  ASSERT_TRUE(ForEachWord(dictionary, [&](std::string_view w) { listed.emplace_back(w); }));
  EXPECT_EQ(Sorted(listed), words);
  EXPECT_EQ(listed.size(), words.size()) << "the walk repeats a word";
  const std::set<std::string> held(words.begin(), words.end());
  std::size_t checked = 0;
  for (const std::string& word : words) {
    ASSERT_TRUE(Holds(dictionary, word)) << word;
    if (++checked > 3000)
      continue; // near misses of a sample are enough
    std::vector<std::string> misses = {word + "s", word + "\xE9", word.substr(0, word.size() - 1),
                                       word + word.back(), std::string(1, word[0]) + word};
    std::string changed = word;
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'q' ? 'x' : 'q';
    misses.push_back(changed);
    for (const std::string& miss : misses) {
      if (!miss.empty()) {
        EXPECT_EQ(Holds(dictionary, miss), held.count(miss) == 1) << miss;
      }
    }
  }
}

Words RandomWords(std::size_t count, std::size_t maxLength, const std::string& alphabet, unsigned seed) {
  std::mt19937 random(seed);
  Words words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    const std::size_t length = 1 + random() % maxLength;
    for (std::size_t j = 0; j < length; ++j)
      word.push_back(alphabet[random() % alphabet.size()]);
    words.push_back(word);
  }
  return Sorted(words);
}

TEST(DictionaryBuilder, TheSevenWordsFitInNoMoreThanTheHandMadeFile) {
  const Words words(std::begin(testing::kWorkedExampleWords), std::end(testing::kWorkedExampleWords));
  Built built = BuildAndLoad(words);
  EXPECT_LE(built.result.image.size(), testing::WorkedExample().size());
  ExpectRoundTrip(words, *built.dictionary);
  for (const char* miss : {"a", "ad", "ca", "quie", "quiets", "adob", "x", "Ab"})
    EXPECT_FALSE(Holds(*built.dictionary, miss)) << miss;
}

TEST(DictionaryBuilder, SmallListsOfEveryShape) {
  const std::vector<Words> lists = {
      {},
      {"a"},
      {"a", "b", "c"},
      {"a", "ab", "abc", "abcd"},                                      // words ending inside a chain
      {"abcdefghij"},                                                  // one long chunk
      {"ax", "bx", "cx", "dx"},                                        // one shared final state
      {"cat", "cats", "hat", "hats", "mat", "mats"},                   // shared sub-trees reached by links
      {"\xE9t\xE9", "\xE9", "\xE0", "\xFF\xFE", "a\xE9", "b\xE9\xE8"}, // Latin-1 letters
      {"x\xE9", "x\xE9\xE9\xE9", "y\xE9"},                             // a leaf letter above 0x7F
      {"don't", "well-known", "1999", "A", "Paris"},
  };
  for (const Words& unsorted : lists) {
    const Words list = Sorted(unsorted);
    SCOPED_TRACE(::testing::Message() << list.size() << " words starting " << (list.empty() ? "" : list[0]));
    Built built = BuildAndLoad(list);
    ExpectRoundTrip(list, *built.dictionary);
  }
}

// Every choice of the layout: offsets everywhere, the budget alone, all sequential, weighed
// lookups with and without their letter order and with the dearest child last.
std::vector<std::pair<const char*, DictionaryBuildOptions>> EveryLayout() {
  std::vector<std::pair<const char*, DictionaryBuildOptions>> layouts = {{"default", {}},
                                                                         {"skip budget", SkipBudgetLayout()}};
  auto add = [&](const char* name, auto change) {
    DictionaryBuildOptions options;
    change(options);
    layouts.emplace_back(name, options);
  };
  add("offsets everywhere", [](DictionaryBuildOptions& o) { o.sequentialSkipBudget = 0; });
  add("all sequential", [](DictionaryBuildOptions& o) { o.skipWorkPerByte = 0; });
  add("weighed, dearest last", [](DictionaryBuildOptions& o) { o.dearestChildLast = true; });
  add("weighed, letters by use", [](DictionaryBuildOptions& o) { o.orderLettersForSkipping = false; });
  add("weighed lightly", [](DictionaryBuildOptions& o) { o.skipWorkPerByte = 1e6; });
  add("offsets naming shared places", [](DictionaryBuildOptions& o) { o.shareByOffsets = true; });
  add("dear children moved out", [](DictionaryBuildOptions& o) { o.detachWorkPerByte = 150; });
  add("sets held in larger entries", [](DictionaryBuildOptions& o) { o.mergeLetterSets = true; });
  add("all sequential, sets held in larger entries", [](DictionaryBuildOptions& o) {
    o.skipWorkPerByte = 0;
    o.mergeLetterSets = true;
  });
  return layouts;
}

TEST(DictionaryBuilder, RandomListsRoundTripInEveryLayout) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const Words words = RandomWords(3000, 9, "abcdefgh'-\xE9\xE8", seed);
    for (const auto& [name, options] : EveryLayout()) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << name);
      Built built = BuildAndLoad(words, options);
      ExpectRoundTrip(words, *built.dictionary);
    }
  }
}

// The English list of the default dictionary in each layout: the same words come back, and
// every layout answers alike for every word and for near misses.
// The words a walk offers, with their numbers.
class NumberedWords final : public CandidateSink {
public:
  void Offer(const CandidateWord& word) override {
    words.emplace(std::string(reinterpret_cast<const char*>(word.text), word.length), word.number);
  }
  std::set<std::pair<std::string, std::uint32_t>> words;
};

TEST(DictionaryBuilder, TheEnglishListInEveryLayout) {
  std::ifstream in(VERBALYN_ENGLISH_LIST, std::ios::binary);
  if (!in)
    GTEST_SKIP() << VERBALYN_ENGLISH_LIST << " is missing";
  Words words;
  for (std::string line; std::getline(in, line);) {
    std::string latin1;
    bool ok = !line.empty();
    for (std::size_t i = 0; i < line.size() && ok; ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c < 0x80)
        latin1.push_back(static_cast<char>(c));
      else if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size())
        latin1.push_back(
            static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(line[++i]) & 0x3F)));
      else
        ok = false;
    }
    if (ok)
      words.push_back(latin1);
  }
  words = Sorted(words);
  ASSERT_GT(words.size(), 50000u);
  std::mt19937 random(7);
  Words misses;
  for (std::size_t i = 0; i < words.size(); i += 7) {
    std::string miss = words[i];
    miss[random() % miss.size()] = static_cast<char>('a' + random() % 26);
    if (!std::binary_search(words.begin(), words.end(), miss))
      misses.push_back(miss);
  }
  for (const auto& [name, options] : EveryLayout()) {
    SCOPED_TRACE(name);
    Built built = BuildAndLoad(words, options);
    ASSERT_TRUE(built.result.ok);
    Words listed;
    ASSERT_TRUE(ForEachWord(*built.dictionary, [&](std::string_view w) { listed.emplace_back(w); }));
    // A word's number is its place in the walk's order, however many parents reach its place.
    WordNumbering numbering;
    ASSERT_TRUE(numbering.Build(*built.dictionary));
    CandidateWalk walk(*built.dictionary, &numbering);
    std::size_t misnumbered = 0;
    for (std::uint32_t n = 0; n < listed.size(); n += 37) {
      std::string typed = listed[n];
      if (typed.size() > CandidateWalk::kMaxTypedLength)
        continue;
      for (char& c : typed)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
      NumberedWords offers;
      walk.Run(reinterpret_cast<const unsigned char*>(typed.c_str()), WalkBudget{0, 0, 1000000}, offers);
      misnumbered += offers.words.count({listed[n], n}) == 1 ? 0 : 1;
    }
    EXPECT_EQ(misnumbered, 0u);
    std::sort(listed.begin(), listed.end());
    EXPECT_TRUE(listed == words) << listed.size() << " words listed of " << words.size();
    EXPECT_TRUE(HasSoundLayout(*built.dictionary));
    std::size_t refused = 0, accepted = 0;
    for (const std::string& word : words)
      refused += Holds(*built.dictionary, word) ? 0 : 1;
    for (const std::string& miss : misses)
      accepted += Holds(*built.dictionary, miss) ? 1 : 0;
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(accepted, 0u);
  }
}

TEST(DictionaryBuilder, TheFormatsLimitsAreRespected) {
  // 65,000 random words of up to 24 letters: long links beyond 8 KB, more than 255 entries of one
  // width, and more distinct chunks than LetterStrings can name.
  const Words words = RandomWords(65000, 24, "abcdefghijklmnopqrstuvwxyz", 7);
  Built built = BuildAndLoad(words);
  DictionaryStats stats;
  ASSERT_TRUE(CollectStats(*built.dictionary, stats));
  EXPECT_GT(stats.longLinks, 0u);
  EXPECT_GT(built.result.letterSetEntries, 255u);
  EXPECT_TRUE(built.result.chunksCut) << built.result.letterStringEntries;
  EXPECT_LE(built.result.letterStringEntries, 32768u);
  ExpectRoundTrip(words, *built.dictionary);
}

TEST(DictionaryBuilder, ChildExtentsBeyondSixtyFourKilobytes) {
  // Two prefixes each carrying a sub-tree far above 64 KB, stored with offset lists: the second
  // child can only be reached by moving sub-trees out behind a link.
  Words words;
  unsigned seed = 11;
  for (const char* prefix : {"qa", "qb", "qc"}) {
    for (const std::string& tail : RandomWords(12000, 12, "abcdefghijklmnopqrstuvwxyz", ++seed))
      words.push_back(std::string(prefix) + tail);
  }
  words = Sorted(words);
  DictionaryBuildOptions offsetsEverywhere;
  offsetsEverywhere.sequentialSkipBudget = 0;
  Built built = BuildAndLoad(words, offsetsEverywhere);
  EXPECT_GT(built.result.overflowNodes, 0u);
  EXPECT_GT(built.dictionary->NodeAreaSize(), 3u * 65536);
  ExpectRoundTrip(words, *built.dictionary);
}

TEST(DictionaryBuilder, TheSameListGivesTheSameBytes) {
  const Words words = RandomWords(5000, 10, "abcdefghijklmnop", 3);
  EXPECT_EQ(BuildMainDictionary(words).image, BuildMainDictionary(words).image);
}

TEST(DictionaryBuilder, RefusesListsItCannotStore) {
  const std::vector<Words> refused = {
      {"b", "a"}, {"a", "a"}, {""}, {std::string("a\0b", 3)}, {std::string(256, 'a')},
  };
  for (const Words& words : refused) {
    const DictionaryBuildResult result = BuildMainDictionary(words);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.image.empty());
  }
  EXPECT_TRUE(BuildMainDictionary({std::string(255, 'a')}).ok);
}

} // namespace
} // namespace verbalyn

namespace verbalyn {
namespace {

TEST(MainDictionaryLookupNear, AnswersAsLookupDoesWhateverCameBefore) {
  // Runs of edits of one word, as the suggestion generator makes them, between unrelated words.
  const Words words = RandomWords(4000, 12, "abcdef", 5);
  Built built = BuildAndLoad(words);
  const MainDictionary& d = *built.dictionary;
  std::mt19937 random(9);
  std::size_t found = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string word = words[random() % words.size()];
    for (int edit = 0; edit < 12; ++edit) {
      std::string candidate = word;
      const std::size_t at = random() % candidate.size();
      switch (random() % 3) {
      case 0:
        candidate[at] = "abcdefg"[random() % 7];
        break;
      case 1:
        candidate.erase(at, 1);
        break;
      default:
        candidate.insert(at, 1, "abcdefg"[random() % 7]);
        break;
      }
      if (candidate.empty())
        continue;
      const auto* c = reinterpret_cast<const unsigned char*>(candidate.c_str());
      ASSERT_EQ(d.LookupNear(c), d.Lookup(c)) << candidate << " after " << word;
      found += d.Lookup(c);
    }
  }
  EXPECT_GT(found, 0u);
}

} // namespace
} // namespace verbalyn
