// Walking the letter tree: the example files in both layouts, and hostile trees that must
// answer "not found" without leaving the block or looping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary_format.h"
#include "engine/main_dictionary.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn {
namespace {

using testing::Block;
using testing::Bytes;

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

class ExampleFiles : public ::testing::TestWithParam<Bytes (*)()> {};

TEST_P(ExampleFiles, AcceptExactlyTheSevenWords) {
  const Bytes file = GetParam()();
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  for (const char* word : testing::kWorkedExampleWords)
    EXPECT_EQ(dictionary.Lookup(U(word)), 1) << word;
  // a, ad, ca: no word ends there; quie: the chunk is incomplete; quiets, adob: nothing
  // continues after a final letter or a leaf; abso: the final letter s ends the match.
  for (const char* word : {"a", "ad", "ca", "quie", "quiets", "adob", "x", "Ab", "", "abso", "cabsx", "cadob",
                           "qu", "quiex", "b", "abd", "cd"})
    EXPECT_EQ(dictionary.Lookup(U(word)), 0) << word;
  unsigned char folded[8];
  MainDictionary::FoldWord(U("Ab"), folded);
  EXPECT_EQ(dictionary.Lookup(folded), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExampleFiles,
                         ::testing::Values(&testing::WorkedExample, &testing::WorkedExampleSequential));

TEST(MainDictionaryLookup, ExampleSizes) {
  EXPECT_EQ(testing::WorkedExample().size(), 192u);
  EXPECT_EQ(testing::WorkedExampleSequential().size(), 190u);
}

using testing::FileWithTree;

TEST(MainDictionaryLookup, FinalLetterIsDecisiveOverChildren) {
  // Node after "a": finals {b}, children {b} leading to a leaf "c". "ab" is found; "abc" is not,
  // because the final letter ends the match.
  const Bytes file = FileWithTree({NF_FINALS | NF_CHILDREN, 'b', 0, 'b', 0, 0x80 | 'c'});
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  EXPECT_EQ(dictionary.Lookup(U("ab")), 1);
  EXPECT_EQ(dictionary.Lookup(U("abc")), 0);
}

TEST(MainDictionaryLookup, LongLinksAndTwoLetterLiterals) {
  // "a" → long link to offset 6 of the node area (past one filler byte) → chunk "xy" ending a
  // word, children {p q} as a two-letter literal, sequential leaves.
  const Bytes tree = {NF_LINK | NF_LONG,
                      0x06,
                      0x00,
                      0x80 | 'z',
                      NF_CHUNK | NF_END_AFTER_CHUNK | NF_CHILDREN | NF_SEQUENTIAL,
                      'x',
                      'y',
                      'p',
                      'q',
                      0x80 | 's',
                      0x80 | 't'};
  // The tree starts at node area offset 3: move the link target by 3.
  Bytes adjusted = tree;
  adjusted[1] = 3 + 4;
  const Bytes file = FileWithTree(adjusted);
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  for (const char* word : {"axy", "axyps", "axyqt"})
    EXPECT_EQ(dictionary.Lookup(U(word)), 1) << word;
  for (const char* word : {"ax", "axyp", "axyqs", "axyr", "az"})
    EXPECT_EQ(dictionary.Lookup(U(word)), 0) << word;
}

TEST(MainDictionaryLookup, TheLastNameableEntryOfALargeTable) {
  // LetterSets of 32767 one-letter sets {a}, then a group of two sets {b} and {c}: index 0x7FFF,
  // the highest a reference can name, is {b}; {c} lies beyond every reference.
  Bytes sets = {0x02, 0x01, 0x01, 0xFF, 0x7F, 0x02, 0x00};
  sets.insert(sets.end(), 32767, 'a');
  sets.insert(sets.end(), {'b', 'c'});
  const Bytes file = FileWithTree({NF_CHILDREN, 0xFF, 0xFF, 0x80 | 'x'}, sets);
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  EXPECT_EQ(dictionary.Lookup(U("abx")), 1);
  EXPECT_EQ(dictionary.Lookup(U("acx")), 0);
}

TEST(MainDictionaryLookup, WideSetsAreSearchedToTheirLastLetterFirstOccurrenceFirst) {
  // LetterSets: {a} for the root, then a set of 24 bytes, b to s, t twice, a NUL, u, v, w: the
  // letters behind the sixteenth are found as well, a repeat leads to its first occurrence, and
  // the NUL names nothing.
  const std::string wide = std::string("bcdefghijklmnopqrstt") + '\0' + "uvw";
  Bytes sets = {0x02, 0x01, 24, 0x01, 0x00, 0x01, 0x00, 'a'};
  for (const char letter : wide)
    sets.push_back(static_cast<std::uint8_t>(letter));
  // Children: child i, sequential, is the leaf of letter 'A' + i.
  Bytes children = {NF_CHILDREN | NF_SEQUENTIAL, 0x80, 0x01};
  for (unsigned i = 0; i < wide.size(); ++i)
    children.push_back(static_cast<std::uint8_t>(0x80 | ('A' + i)));
  const Bytes file = FileWithTree(children, sets);
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  for (unsigned i = 0; i < wide.size(); ++i) {
    const std::string word = std::string("a") + wide[i] + static_cast<char>('A' + i);
    const bool named = wide[i] != 0 && wide.find(wide[i]) == i;
    EXPECT_EQ(dictionary.Lookup(U(word.c_str())), named ? 1 : 0) << i;
  }
  // Final letters: every letter of the set ends a word, and nothing else does.
  const Bytes finalsFile = FileWithTree({NF_FINALS, 0x80, 0x01}, sets);
  MainDictionary finals(u"x.vld");
  ASSERT_EQ(finals.Adopt(Block(finalsFile), finalsFile.size()), SC_OK);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string word = std::string("a") + letter;
    EXPECT_EQ(finals.Lookup(U(word.c_str())), letter >= 'b' && letter <= 'w' ? 1 : 0) << word;
  }
}

struct HostileTree {
  const char* what;
  Bytes tree; // at node area offset 3
  Bytes sets = {0x01, 0x01, 0x01, 0x00, 'a'};
  Bytes strings = {0x00};
};

TEST(MainDictionaryLookup, HostileTreesAnswerNotFound) {
  const HostileTree cases[] = {
      {"a link to itself", {NF_LINK, 0x03}},
      {"two links pointing at each other", {NF_LINK, 0x05, NF_LINK, 0x03}},
      {"a link past the end", {NF_LINK | 0x1F, 0xFF}},
      {"a long link past the end", {NF_LINK | NF_LONG | 0x1F, 0xFF, 0xFF}},
      {"a link cut short", {NF_LINK}},
      {"a child offset past the end", {NF_CHILDREN, 'b', 'c', 0xFF, 0xFF}},
      {"an offset list cut short", {NF_CHILDREN, 'b', 'c', 0x01}},
      {"a child-letter field cut short", {NF_CHILDREN, 'b'}},
      {"a chunk naming no entry", {NF_CHUNK | NF_END_AFTER_CHUNK, 0x80, 0x05}},
      {"finals naming no entry", {NF_FINALS, 0xFF, 0xFF}},
      {"children naming no entry", {NF_CHILDREN, 0x80, 0x09, 0x80 | 'x'}},
      {"sequential children running off the end", {NF_CHILDREN | NF_SEQUENTIAL, 'b', 'c', NF_CHILDREN}},
      {"a width-0 child set",
       {NF_CHILDREN | NF_SEQUENTIAL, 0x80, 0x01, 0x80 | 'b'},
       {0x02, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 'a'}},
      {"a leaf of the NUL", {0x80}},
      {"a chunk entry holding a NUL",
       {NF_CHUNK | NF_END_AFTER_CHUNK, 0x80, 0x00},
       {0x01, 0x01, 0x01, 0x00, 'a'},
       {0x01, 0x03, 0x01, 0x00, 'b', 0x00, 'c'}},
  };
  // Each tree at the very end of the node area, and followed by dead-end nodes (header 0), so
  // that the walk meets it both where it checks every read and where it checks once a node.
  for (const std::size_t padding : {0u, 16u}) {
    for (const HostileTree& c : cases) {
      Bytes tree = c.tree;
      tree.insert(tree.end(), padding, 0x00);
      const Bytes file = FileWithTree(tree, c.sets, c.strings);
      MainDictionary dictionary(u"x.vld");
      ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK) << c.what;
      for (const char* word : {"a", "ab", "abx", "ac", "acx", "ab\0c", "abc", "axyz"})
        EXPECT_EQ(dictionary.Lookup(U(word)), 0) << c.what << " + " << padding << ": " << word;
    }
  }
}

TEST(MainDictionaryLookup, AFieldCutOffByTheEndOfTheAreaFailsOnlyTheWordsThatReachIt) {
  // Each node ends the file with a field of it missing: a word decided before that field is
  // answered as in a whole file.
  struct CutOff {
    const char* what;
    Bytes tree;
    std::vector<const char*> found, notFound;
  };
  const CutOff cases[] = {
      {"no chunk bytes at all", {NF_END_HERE | NF_CHUNK}, {"a"}, {"ab", "abc"}},
      {"half a chunk", {NF_END_HERE | NF_CHUNK, 'b'}, {"a"}, {"ab", "abc"}},
      {"no final letters behind a chunk ending a word",
       {NF_CHUNK | NF_END_AFTER_CHUNK | NF_FINALS, 'b', 0},
       {"ab"},
       {"a", "abc"}},
      {"no child letters behind the final letters", {NF_FINALS | NF_CHILDREN, 'b', 0}, {"ab"}, {"ac", "acx"}},
      {"a chunk naming no entry, then no final letters",
       {NF_END_HERE | NF_CHUNK | NF_FINALS, 0x80, 0x05},
       {"a"},
       {"ab"}},
  };
  for (const CutOff& c : cases) {
    const Bytes file = FileWithTree(c.tree);
    MainDictionary dictionary(u"x.vld");
    ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK) << c.what;
    for (const char* word : c.found) {
      EXPECT_EQ(dictionary.Lookup(U(word)), 1) << c.what << ": " << word;
      EXPECT_EQ(dictionary.LookupNear(U(word)), 1) << c.what << ": " << word;
    }
    for (const char* word : c.notFound) {
      EXPECT_EQ(dictionary.Lookup(U(word)), 0) << c.what << ": " << word;
      EXPECT_EQ(dictionary.LookupNear(U(word)), 0) << c.what << ": " << word;
    }
  }
}

TEST(MainDictionaryLookup, DeeplyNestedSequentialChildrenStopAtTheBound) {
  // "a" → sequential children {b c}; child b is a chain of 5000 nested sequential single-child
  // nodes. Skipping it to reach c would recurse 5000 deep: the walk gives up instead.
  Bytes tree = {NF_CHILDREN | NF_SEQUENTIAL, 'b', 'c'};
  for (int i = 0; i < 5000; ++i)
    tree.insert(tree.end(), {NF_CHILDREN | NF_SEQUENTIAL, 'b', 0});
  tree.push_back(0x80 | 'b');
  tree.push_back(0x80 | 'd'); // child c: leaf d, so "acd" would be a word
  const Bytes file = FileWithTree(tree);
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  EXPECT_EQ(dictionary.Lookup(U("acd")), 0);
}

TEST(MainDictionaryLookup, SequentialChildrenFarBehindTheFirstLetterAreFoundByTheWalk) {
  // "a" → sequential children {b c d}: b and c are each three levels of 24 sequential children
  // (over 15 KB), d the leaf "e". The states after two letters leave d, so far behind its
  // siblings, to the walk; every answer stays the walk's.
  const std::string letters = "bcdefghijklmnopqrstuvwxy";
  Bytes sets = {0x03, 0x01, 24, 0x03, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 'a'};
  sets.insert(sets.end(), letters.begin(), letters.end());
  sets.insert(sets.end(), {'b', 'c', 'd'});
  Bytes level = {NF_CHILDREN | NF_SEQUENTIAL, 0x80, 0x01};
  level.insert(level.end(), 24, 0x80 | 'z');
  for (int depth = 0; depth < 2; ++depth) {
    Bytes above = {NF_CHILDREN | NF_SEQUENTIAL, 0x80, 0x01};
    for (int i = 0; i < 24; ++i)
      above.insert(above.end(), level.begin(), level.end());
    level = above;
  }
  Bytes tree = {NF_CHILDREN | NF_SEQUENTIAL, 0x80, 0x02};
  tree.insert(tree.end(), level.begin(), level.end());
  tree.insert(tree.end(), level.begin(), level.end());
  tree.push_back(0x80 | 'e');
  const Bytes file = FileWithTree(tree, sets);
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  for (const char* word : {"ade", "abbbbz", "abyyyz", "acbbbz", "acyxwz"})
    EXPECT_EQ(dictionary.Lookup(U(word)), 1) << word;
  for (const char* word : {"ad", "adf", "adez", "ab", "abbbb", "abzbbz", "ae"})
    EXPECT_EQ(dictionary.Lookup(U(word)), 0) << word;
}

TEST(MainDictionaryLookup, EveryMutatedByteStaysInsideTheBlockAndAnswersAsTheWalkFromTheRoot) {
  // Flip each byte of both example files through a few values; lookups must neither crash nor
  // leave the block (ASan builds watch every read), and Lookup, which starts from the states
  // after two letters found at load, must answer as the walk from the root (LookupNear on a
  // dictionary that has looked up nothing before).
  for (auto make : {&testing::WorkedExample, &testing::WorkedExampleSequential}) {
    const Bytes original = make();
    for (std::size_t at = 148; at < original.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x01, 0x20, 0x3F, 0x40, 0x7F, 0x80, 0xFF}) {
        Bytes file = original;
        file[at] = value;
        MainDictionary dictionary(u"x.vld");
        if (dictionary.Adopt(Block(file), file.size()) != SC_OK)
          continue;
        for (const char* word : {"ab", "abs", "ado", "cab", "cabs", "cado", "quiet", "q", "quietx", "a", "ad",
                                 "ca", "cd", "qu", "qa", "quie", "abx", "bb"}) {
          MainDictionary fromTheRoot(u"x.vld");
          ASSERT_EQ(fromTheRoot.Adopt(Block(file), file.size()), SC_OK);
          EXPECT_EQ(dictionary.Lookup(U(word)), fromTheRoot.LookupNear(U(word)))
              << at << " = " << int(value) << ": " << word;
        }
      }
    }
  }
}

} // namespace
} // namespace verbalyn
