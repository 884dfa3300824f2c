// Arbitrary bytes as a main dictionary image, then ranked suggestions for words of the input:
// counting the words, the candidate walk and the splits must stay inside the block and end, and
// the suggestions must fit the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto block = std::make_unique<std::uint8_t[]>(size ? size : 1);
  if (size)
    std::memcpy(block.get(), data, size);
  auto dictionary = std::make_unique<verbalyn::MainDictionary>(u"fuzz.vld");
  if (dictionary->Adopt(std::move(block), size) != SC_OK)
    return 0;
  void* handle = nullptr;
  SC_SpellInit(&handle);
  if (handle == nullptr)
    return 0;
  static_cast<verbalyn::SpellEngine*>(handle)->mainDictionary = std::move(dictionary);
  SC_SpellAddUdr(handle, reinterpret_cast<const unsigned char*>("quite"));

  // The input's last bytes as a word, of every length up to 26, and a few fixed words.
  char word[27] = {};
  const std::size_t length = size < 26 ? size : 26;
  for (std::size_t i = 0; i < length; ++i)
    word[i] = data[size - length + i] ? static_cast<char>(data[size - length + i]) : 'a';
  char buffer[64];
  for (std::size_t n = length; n > 0; n -= n > 8 ? 5 : 1) {
    word[n] = 0;
    const int count = SC_SpellSuggestRanked(handle, word, buffer, static_cast<int>(sizeof buffer), 16);
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
      const void* end = std::memchr(buffer + used, 0, sizeof buffer - used);
      if (end == nullptr)
        std::abort(); // a suggestion that does not fit
      used = static_cast<std::size_t>(static_cast<const char*>(end) - buffer) + 1;
    }
  }
  for (const char* fixed : {"ab", "cabz", "quiet.", "Qiuet", "ADO"})
    SC_SpellSuggestRanked(handle, fixed, buffer, static_cast<int>(sizeof buffer), 6);
  SC_SpellClose(&handle);
  return 0;
}
