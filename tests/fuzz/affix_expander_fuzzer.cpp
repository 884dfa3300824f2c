// Arbitrary hunspell .aff and .dic pairs (the input's first NUL byte divides them) through the
// expander: it must not crash, and what it gives must be storable words, ascending and unique.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/affix_expander.h"
#include "engine/dictionary_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view aff = input.substr(0, split);
  const std::string_view dic = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  verbalyn::AffixExpansion expansion = verbalyn::ExpandHunspellDictionary(aff, dic);
  if (!expansion.ok) {
    if (expansion.error.empty())
      std::abort();
    return 0;
  }
  const verbalyn::WordSource words = expansion.words.Words();
  std::string previous;
  bool first = true;
  for (std::string word; words(word);) {
    if (word.empty() || word.size() > verbalyn::kMaxDictionaryWordLength || (!first && word <= previous))
      std::abort();
    for (const char c : word) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F))
        std::abort();
    }
    previous = word;
    first = false;
  }
  return 0;
}
