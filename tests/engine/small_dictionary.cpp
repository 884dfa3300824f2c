// Word lists through the dictionary compiler into loaded dictionaries.
#include "tests/engine/small_dictionary.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "engine/dictionary_builder.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn::testing {

// Sorts before std::unique, which drops only adjacent equals, so the compiler gets ordered words
// without duplicates. Both checks are non-fatal: after a failed build or Adopt the function still
// returns an object, and the test goes on.
std::unique_ptr<MainDictionary> SmallDictionary(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  const DictionaryBuildResult built = BuildMainDictionary(words);
  EXPECT_TRUE(built.ok) << built.error;
  auto dictionary = std::make_unique<MainDictionary>(u"test.vld");
  EXPECT_EQ(dictionary->Adopt(Block(built.image), built.image.size()), SC_OK);
  return dictionary;
}

} // namespace verbalyn::testing
