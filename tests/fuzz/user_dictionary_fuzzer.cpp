// Arbitrary bytes as the text of a user dictionary file: reading must stay inside the text, keep
// the list sorted and every word it took findable, and the saved layout must read back to a list
// that accepts the same words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/user_dictionary.h"
#include "engine/verbalyn_engine.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

bool IsSeparator(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  verbalyn::UserDictionary dictionary;
  if (!dictionary.Reset())
    return 0;
  Require(dictionary.AddWordsFromText({data, size}) == SC_OK);

  std::string saved;
  for (std::uint32_t i = 0; i < dictionary.Count(); ++i) {
    const unsigned char* entry = dictionary.Entry(i);
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(entry));
    Require(length >= 1 && length <= verbalyn::kMaxUserWordBytes);
    for (std::size_t j = 0; j < length; ++j)
      Require(!IsSeparator(entry[j]));
    Require(i == 0 || verbalyn::CompareCaseBlind(dictionary.Entry(i - 1), entry) <= 0);
    Require(dictionary.Find(entry) == verbalyn::kFindAccepted);
    saved.append(reinterpret_cast<const char*>(entry), length);
    saved += "\r\n";
  }

  verbalyn::UserDictionary reread;
  if (!reread.Reset())
    return 0;
  Require(reread.AddWordsFromText({reinterpret_cast<const unsigned char*>(saved.data()), saved.size()}) ==
          SC_OK);
  for (std::uint32_t i = 0; i < dictionary.Count(); ++i)
    Require(reread.Find(dictionary.Entry(i)) == verbalyn::kFindAccepted);
  for (std::uint32_t i = 0; i < reread.Count(); ++i)
    Require(dictionary.Find(reread.Entry(i)) == verbalyn::kFindAccepted);
  return 0;
}
