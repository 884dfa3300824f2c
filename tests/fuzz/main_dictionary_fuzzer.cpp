// Arbitrary bytes as a main dictionary image: loading must refuse or succeed, and lookups must
// stay inside the block and end. The last bytes of the input also serve as a word to look up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/main_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto block = std::make_unique<std::uint8_t[]>(size ? size : 1);
  if (size)
    std::memcpy(block.get(), data, size);
  verbalyn::MainDictionary dictionary(u"fuzz.vld");
  if (dictionary.Adopt(std::move(block), size) != SC_OK)
    return 0;

  static const char* const kWords[] = {"a",    "ab",   "abs",   "ado",  "cab",
                                       "cabs", "cado", "quiet", "quie", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
                                       "e",    "the",  "don't"};
  for (const char* word : kWords)
    dictionary.Lookup(reinterpret_cast<const unsigned char*>(word));

  // Every prefix of a word taken from the input's tail.
  unsigned char word[33] = {};
  const std::size_t length = size < 32 ? size : 32;
  for (std::size_t i = 0; i < length; ++i)
    word[i] = data[size - length + i] ? data[size - length + i] : 'a';
  for (std::size_t n = length; n > 0; --n) {
    word[n] = 0;
    dictionary.Lookup(word);
  }
  return 0;
}
