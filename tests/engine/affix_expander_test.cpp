// The hunspell reader of the dictionary compiler: one small .aff and .dic pair per affix feature
// with every word it must expand to, the elided forms, and the sorted runs they are kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/affix_expander.h"
#include "engine/elision_forms.h"
#include "engine/sorted_word_runs.h"

namespace verbalyn {
namespace {

using Words = std::vector<std::string>;

// Feeds .aff and .dic texts held in memory to the expander and compares the complete word list it
// gives. Each table row becomes a test of its own through the parameterised suite, while the
// separate tests cover left-out compounding, refused input and broken lines. The rest checks
// elided forms and the run store, which give their words in ascending byte order just as the
// expander does. Expected lists must therefore be written sorted and without duplicates.
struct ExpansionCase {
  const char* name;
  const char* aff;
  const char* dic;
  Words words; // ISO 8859-1
  // Counts words left out because ISO 8859-1 cannot write them. In the row that strips such a
  // letter, the stem itself is counted and its derived form "coe" is kept.
  std::size_t unwritable = 0;
};

// Some rows turn on what is absent. For lock/URD, R has N for cross products, so "relock" never
// takes "ed", while U and D combine to "unlocked". For walk/1, alias 1 stands for S and D, and
// "ed" carries alias 1 again, so "walkeds" and "walkeded" appear but no third suffix follows. For
// form/A, "ation" needs a further affix, so "formation" is missing and "formations" is there. For
// mach/ABC, "ge" and "t" appear only together.
const ExpansionCase kCases[] = {
    {"ConditionsAndStrip",
     "SFX S Y 3\nSFX S y ies [^aeiou]y\nSFX S 0 s [aeiou]y\nSFX S 0 s [^y]\n",
     "3\nfly/S\nboy/S\ncat/S\n",
     {"boy", "boys", "cat", "cats", "flies", "fly"}},
    {"PrefixCondition",
     "PFX I Y 2\nPFX I 0 in [^p]\nPFX I 0 im p\n",
     "2\npossible/I\nvisible/I\n",
     {"impossible", "invisible", "possible", "visible"}},
    {"AnyLetterAndEmptyAdd", "SFX E Y 1\nSFX E e 0 .e\n", "1\nmake/E\n", {"mak", "make"}},
    {"CrossProductOnlyWhenBothAllow",
     "PFX U Y 1\nPFX U 0 un .\nPFX R N 1\nPFX R 0 re .\nSFX D Y 1\nSFX D 0 ed .\n",
     "1\nlock/URD\n",
     {"lock", "locked", "relock", "unlock", "unlocked"}},
    {"ContinuationClassesGiveTwoLevels",
     "SFX A Y 1\nSFX A 0 able/B .\nSFX B Y 1\nSFX B e y e\n",
     "1\nread/A\n",
     {"read", "readable", "readably"}},
    {"FlagLong",
     "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Bb Y 1\nSFX Bb 0 ed .\nSFX aB Y 1\nSFX aB 0 ing .\n",
     "1\nwalk/AaBb\n",
     {"walk", "walked", "walks"}},
    {"FlagNum",
     "FLAG num\nSFX 101 Y 1\nSFX 101 0 s .\nSFX 7 Y 1\nSFX 7 0 er .\nSFX 10 Y 1\nSFX 10 0 ing .\n",
     "1\ntalk/7,101\n",
     {"talk", "talker", "talks"}},
    {"FlagUtf8", // é and è share their first byte: as bytes they would be one flag
     "SET UTF-8\nFLAG UTF-8\nSFX \xC3\xA9 Y 1\nSFX \xC3\xA9 0 s .\nSFX \xC3\xA8 Y 1\nSFX \xC3\xA8 0 er .\n",
     "1\nchat/\xC3\xA9\n",
     {"chat", "chats"}},
    {"AliasesAndMorphologyIgnored",
     "AF 2\nAF SD # walk\nAF D\nAM 1\nAM po:verb\nSFX S Y 1\nSFX S 0 s .\nSFX D Y 1\nSFX D 0 ed/1 . "
     "po:past\n",
     "2\nwalk/1 po:verb\nplay/2\t1\n",
     {"play", "played", "playeded", "playeds", "walk", "walked", "walkeded", "walkeds", "walks"}},
    {"NeedAffixForbiddenOnlyInCompound",
     "NEEDAFFIX X\nFORBIDDENWORD F\nONLYINCOMPOUND O\nSFX S Y 1\nSFX S 0 s .\nSFX L Y 1\nSFX L 0 -/O .\n",
     "4\nroot/XS\nbad/SL\nbads/F\npart/OS\n",
     {"bad", "roots"}},
    {"NeedAffixOnASuffixAsksForASecond",
     "NEEDAFFIX X\nSFX A Y 1\nSFX A 0 ation/XB .\nSFX B Y 1\nSFX B 0 s .\n",
     "1\nform/A\n",
     {"form", "formations"}},
    {"Circumfix",
     "CIRCUMFIX X\nPFX A Y 1\nPFX A 0 ge/X .\nSFX B Y 1\nSFX B 0 t/X .\nSFX C Y 1\nSFX C 0 en .\n",
     "1\nmach/ABC\n",
     {"gemacht", "mach", "machen"}},
    {"Latin1Source",
     "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s \xE9\n",
     "2\ncaf\xE9/S\ncafe/S\n",
     {"cafe", "caf\xE9", "caf\xE9s"}},
    {"Utf8SourceWithUnwritableWords",
     "SET UTF-8\nSFX S Y 1\nSFX S 0 s [\xC3\xA9\xC5\x93]\n",
     "3\ncaf\xC3\xA9/S\n\xC5\x93uvre/S\ncafe/S\n",
     {"cafe", "caf\xE9", "caf\xE9s"},
     1},
    {"StripOfAnUnwritableLetter", // a rule may take away what ISO 8859-1 cannot write
     "SET UTF-8\nSFX S Y 1\nSFX S \xC5\x93 oe \xC5\x93\n",
     "1\nc\xC5\x93/S\n",
     {"coe"},
     1},
    {"Latin9Source", "SET ISO8859-15\n", "2\n\xBDuvre\n\xE9t\xE9\n", {"\xE9t\xE9"}, 1},
    {"OutputConversionsWriteWhatLatin1Lacks", // Dutch stores the ij ligature and writes "ij"
     "SET UTF-8\nOCONV 2\nOCONV \xC4\xB3 ij\nOCONV \xC4\xB2 IJ\nSFX N Y 1\nSFX N 0 en .\n",
     "2\nz\xC4\xB3/N\n\xC4\xB2sland\n",
     {"IJsland", "zij", "zijen"}},
    {"FrenchElisionRules",
     "SET UTF-8\nFLAG long\nPFX L' Y 2\nPFX L' 0 l' [aeiouh\xC3\xA9]\nPFX L' 0 L' [aeiouh\xC3\xA9]\n"
     "SFX S. Y 1\nSFX S. 0 s .\n",
     "2\n\xC3\xA9t\xC3\xA9/L'S.\nchat/L'S.\n",
     {"L'\xE9t\xE9", "L'\xE9t\xE9s", "chat", "chats", "l'\xE9t\xE9", "l'\xE9t\xE9s", "\xE9t\xE9",
      "\xE9t\xE9s"}},
};

class AffixExpansionTest : public testing::TestWithParam<ExpansionCase> {};

TEST_P(AffixExpansionTest, ExpandsToExactlyTheseWords) {
  const ExpansionCase& c = GetParam();
  AffixExpansion expansion = ExpandHunspellDictionary(c.aff, c.dic);
  // After a refusal the words mean nothing, so the test stops here and prints the expander's
  // error.
  ASSERT_TRUE(expansion.ok) << expansion.error;
  EXPECT_EQ(expansion.words.ToVector(), c.words);
  EXPECT_EQ(expansion.unwritable, c.unwritable);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Features, AffixExpansionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExpansionCase>& info) { return info.param.name; });

TEST(AffixExpansion, NamesTheCompoundingItLeavesOut) {
  AffixExpansion expansion =
      ExpandHunspellDictionary("COMPOUNDFLAG Z\nCOMPOUNDRULE 1\nCOMPOUNDRULE AB\n", "2\nfoot/Z\nball/Z\n");
  ASSERT_TRUE(expansion.ok);
  // COMPOUNDRULE stands on two lines, its count and its pattern, but is named once.
  EXPECT_EQ(expansion.compounding, (Words{"COMPOUNDFLAG", "COMPOUNDRULE"}));
  EXPECT_EQ(expansion.words.ToVector(), (Words{"ball", "foot"}));
  // The count line at the top of the .dic text is not a stem; foot and ball are the two.
  EXPECT_EQ(expansion.stems, 2u);
}

TEST(AffixExpansion, RefusesAnEncodingOrFlagTypeItDoesNotKnow) {
  // The .dic text is sound in both calls, so the refusal can only come from the .aff line.
  EXPECT_FALSE(ExpandHunspellDictionary("SET KOI8-R\n", "1\nword\n").ok);
  EXPECT_FALSE(ExpandHunspellDictionary("FLAG wide\n", "1\nword\n").ok);
}

TEST(AffixExpansion, SurvivesBrokenLines) {
  // Headers without entries, entries without headers, counts that lie, an alias out of range.
  AffixExpansion expansion =
      ExpandHunspellDictionary("SFX\nSFX A\nSFX A Y 5\nSFX A 0 s\nPFX B 0 re .\nAF 1\nAF A\nSFX C N x\n[\n",
                               "x\nword/1\nother/9\n\n/\nslash\\/ed/A\n");
  ASSERT_TRUE(expansion.ok);
  // The first .dic line is no number and is kept as the word "x". Alias 1 is flag A, whose rule
  // lacks a condition and still gives "words"; alias 9 does not exist, so "other" stays bare. The
  // escaped slash belongs to the word, and the A behind the second slash gives "slash/eds".
  EXPECT_EQ(expansion.words.ToVector(), (Words{"other", "slash/ed", "slash/eds", "word", "words", "x"}));
}

TEST(ElisionForms, VowelsAndHTakeElisions) {
  for (const char* word :
       {"ami", "Europe", "hotel", "Hiver", "\xE9t\xE9", "\xC9t\xE9", "\xEEle", "\xFF", "yeux", "\xC6on"})
    EXPECT_TRUE(TakesElision(word)) << word;
  // The literals are split because a hex escape takes in every hex digit that follows: "\xE7a"
  // would be read as one number. An apostrophe, hyphen or digit in front refuses the word even
  // when a vowel follows.
  for (const char* word : {"", "chat",
                           "\xE7"
                           "a",
                           "\xF1u", "\xF7", "'a", "-a", "\xFEorn", "1er"})
    EXPECT_FALSE(TakesElision(word)) << word;
}

TEST(ElisionForms, EveryElisionBeforeEveryWordThatTakesOne) {
  const Words words = {"Europe", "ami", "chat", "h\xF4tel"};
  const Words elisions = {"l'", "d'"};
  // The first argument makes a source rather than being one. The lambda refers to words, which
  // must outlive the reading.
  const WordSource source = WithElidedForms([&] { return WordsOf(words); }, elisions);
  Words got;
  for (std::string word; source(word);)
    got.push_back(word);
  // Four words plus two elisions for each of the three that take one make ten. The elisions are
  // given as l', d' but the result is merged in byte order, so d' comes first and "h\xF4tel"
  // stands between the two groups.
  EXPECT_EQ(got, (Words{"Europe", "ami", "chat", "d'Europe", "d'ami", "d'h\xF4tel", "h\xF4tel", "l'Europe",
                        "l'ami", "l'h\xF4tel"}));
}

TEST(ElisionForms, BuiltInTables) {
  const auto french = BuiltInElisions("fr");
  // Stops the test before an empty result is dereferenced below.
  ASSERT_TRUE(french);
  for (const char* elision : {"l'", "qu'", "jusqu'", "lorsqu'", "puisqu'", "c'"})
    EXPECT_NE(std::find(french->begin(), french->end(), elision), french->end()) << elision;
  EXPECT_TRUE(BuiltInElisions("it"));
  EXPECT_TRUE(BuiltInElisions("ca"));
  EXPECT_FALSE(BuiltInElisions("de"));
}

TEST(SortedWordRuns, MergesRunsAscendingWithoutDuplicates) {
  SortedWordRuns runs(2); // a run every two words
  for (const char* word : {"pear", "apple", "pear", "fig", "apple", "applesauce", "", "zebra", "app"})
    runs.Add(word);
  runs.Add(std::string(256, 'x')); // too long to keep
  // With two words to a run, the repeated "pear" and "apple" fall into different runs, so the
  // merge has to drop them. The empty word is kept and comes first, and "app" goes before the
  // longer words it begins.
  EXPECT_EQ(runs.ToVector(), (Words{"", "app", "apple", "applesauce", "fig", "pear", "zebra"}));
  EXPECT_EQ(runs.ToVector(), runs.ToVector()); // each read starts afresh
}

} // namespace
} // namespace verbalyn
