// Arbitrary word lists through the compiler: the image must load, and give back exactly the
// list through the walk and through Lookup.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary_builder.h"
#include "engine/dictionary_walker.h"
#include "engine/main_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  std::string word;
  // Runs one step past the data so that a last word without a newline is still stored. The test
  // for i == size comes first and keeps data[size] from being read.
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n' || data[i] == 0) {
      if (!word.empty() && word.size() <= verbalyn::kMaxDictionaryWordLength)
        words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  // Sorted and without duplicates, the list serves as the expected result of the walk and can be
  // searched by halving below.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());

  verbalyn::DictionaryBuildOptions options;
  // The input's size picks the layout, so the same words are built differently when the size
  // changes: 5 bytes give layout 1 and a budget of 8. Layout 3 replaces the options as a whole,
  // including the budget just set.
  const unsigned layout = size % 4;
  options.sequentialSkipBudget = layout == 0 ? 0 : (layout == 1 ? 8 : 1000);
  if (layout == 2)
    options.skipWorkPerByte = 0; // every node sequential
  if (layout == 3)
    options = verbalyn::SkipBudgetLayout();
  const auto built = verbalyn::BuildMainDictionary(words, options);
  if (!built.ok)
    std::abort();
  auto block = std::make_unique<std::uint8_t[]>(built.image.size());
  std::memcpy(block.get(), built.image.data(), built.image.size());
  verbalyn::MainDictionary dictionary(u"fuzz.vld");
  if (dictionary.Adopt(std::move(block), built.image.size()) != SC_OK)
    std::abort();
  std::vector<std::string> listed;
  if (!verbalyn::ForEachWord(dictionary, [&](std::string_view w) { listed.emplace_back(w); }))
    std::abort();
  // Sorting the walk's result means its order is not tested, but a missing, extra or repeated word
  // still is.
  std::sort(listed.begin(), listed.end());
  if (listed != words)
    std::abort();
  for (const std::string& w : words) {
    if (dictionary.Lookup(reinterpret_cast<const unsigned char*>(w.c_str())) != 1)
      std::abort();
    // Probes just beyond a stored word, where a lookup might stop too early and accept. The input
    // can hold the longer word as well, so the expected answer comes from the list.
    const std::string longer = w + "\x01";
    const bool held = std::binary_search(words.begin(), words.end(), longer);
    if (dictionary.Lookup(reinterpret_cast<const unsigned char*>(longer.c_str())) != (held ? 1 : 0))
      std::abort();
  }
  return 0;
}
