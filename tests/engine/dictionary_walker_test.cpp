// The whole-file walks on damaged trees: the word list reports damage only where a word could
// still pass it, as Lookup reads the tree, and the statistics only where they must read on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary_builder.h"
#include "engine/dictionary_format.h"
#include "engine/dictionary_walker.h"
#include "engine/main_dictionary.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn {
namespace {

using testing::Block;
using testing::Bytes;
using testing::FileWithTree;

TEST(DictionaryWalker, ANodeCutOffByTheEndOfTheArea) {
  // Each tree ends the file with a field of its node missing.
  struct CutOff {
    const char* what;
    Bytes tree;
    bool listed;                    // ForEachWord's answer
    std::vector<std::string> words; // what it lists when it succeeds
    bool counted;                   // CollectStats' answer
  };
  const CutOff cases[] = {
      {"no chunk bytes", {NF_END_HERE | NF_CHUNK}, false, {}, true},
      {"a chunk naming no entry, then no final letters",
       {NF_END_HERE | NF_CHUNK | NF_FINALS, 0x80, 0x05},
       true,
       {"a"},
       true},
      {"final letters naming no entry, then no child letters",
       {NF_END_HERE | NF_FINALS | NF_CHILDREN, 0xFF, 0xFF},
       true,
       {"a"},
       false},
      {"a chunk holding a NUL, then no child letters",
       {NF_END_HERE | NF_CHUNK | NF_CHILDREN, 0x00, 'x'},
       true,
       {"a"},
       false},
      {"final letters, then no child letters", {NF_FINALS | NF_CHILDREN, 'b', 0}, false, {}, false},
      {"a chunk, then no final letters", {NF_CHUNK | NF_FINALS, 'b', 0}, false, {}, true},
  };
  for (const CutOff& c : cases) {
    const Bytes file = FileWithTree(c.tree);
    MainDictionary dictionary(u"x.vld");
    ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK) << c.what;
    std::vector<std::string> words;
    EXPECT_EQ(ForEachWord(dictionary, [&](std::string_view w) { words.emplace_back(w); }), c.listed)
        << c.what;
    if (c.listed) {
      EXPECT_EQ(words, c.words) << c.what;
    }
    DictionaryStats stats;
    EXPECT_EQ(CollectStats(dictionary, stats), c.counted) << c.what;
  }
}

TEST(DictionaryWalker, StatisticsCountEveryNodeLaidOutOnce) {
  // The worked example: the root, then a (offset list) -> ab, leaf o; c -> child a, a link back
  // to ab's node; q with a chunk and a final letter.
  const Bytes file = testing::WorkedExample();
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(dictionary.Adopt(Block(file), file.size()), SC_OK);
  DictionaryStats stats;
  ASSERT_TRUE(CollectStats(dictionary, stats));
  EXPECT_EQ(stats.rootBytes, 11u);
  EXPECT_EQ(stats.leaves, 1u);
  EXPECT_EQ(stats.shortLinks, 1u);
  EXPECT_EQ(stats.longLinks, 0u);
  EXPECT_EQ(stats.innerNodes, 4u);
  EXPECT_EQ(stats.withChunk, 1u);
  EXPECT_EQ(stats.withFinals, 2u);
  EXPECT_EQ(stats.withChildren, 2u);
  EXPECT_EQ(stats.sequential, 0u);
  EXPECT_EQ(stats.offsetBytes, 2u);
}

TEST(DictionaryWalker, TheQuickLayoutTestRefusesEveryFileCutShort) {
  // Both layouts of the children, and a built file with links and sequential children.
  DictionaryBuildOptions sequential;
  sequential.skipWorkPerByte = 0;
  const std::vector<std::string> words = {"cast", "cat", "cats", "dog", "dogs", "dot", "dots", "hat", "hats"};
  const Bytes files[] = {testing::WorkedExample(), testing::WorkedExampleSequential(),
                         BuildMainDictionary(words).image, BuildMainDictionary(words, sequential).image};
  for (const Bytes& whole : files) {
    MainDictionary sound(u"x.vld");
    ASSERT_EQ(sound.Adopt(Block(whole), whole.size()), SC_OK);
    EXPECT_TRUE(HasSoundLayout(sound));
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      MainDictionary dictionary(u"x.vld");
      if (dictionary.Adopt(Block(cut), cut.size()) != SC_OK)
        continue; // refused at load already
      EXPECT_FALSE(HasSoundLayout(dictionary)) << size << " of " << whole.size() << " bytes";
      DictionaryStats stats;
      EXPECT_FALSE(CollectStats(dictionary, stats) && ForEachWord(dictionary, [](std::string_view) {}))
          << "dict info takes " << size << " of " << whole.size() << " bytes";
    }
  }
}

} // namespace
} // namespace verbalyn
