// The ranked suggester: candidates within a few edits of the typed word, found by one walk of
// the letter tree, scored by an error model and by how common each word is.
// (Placeholder until the walk lands: the generator's order, without duplicates.)
#include <cstring>

#include "engine/spell_engine.h"

namespace verbalyn {

int SpellEngine::SuggestRanked(const unsigned char* typed, std::span<char> out, int maxCount) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(typed));
  if (length == 0 || length > kMaxSuggestLength)
    return 0;
  std::memcpy(word, typed, length + 1);
  SuggestStart();
  int count = 0;
  std::size_t used = 0;
  while (count < maxCount && SuggestNext()) {
    const char* text = reinterpret_cast<const char*>(candidate);
    const std::size_t n = std::strlen(text) + 1;
    bool seen = false;
    for (std::size_t at = 0; at < used; at += std::strlen(out.data() + at) + 1)
      seen = seen || std::strcmp(out.data() + at, text) == 0;
    if (seen)
      continue;
    if (used + n > out.size())
      break;
    std::memcpy(out.data() + used, text, n);
    used += n;
    ++count;
  }
  return count;
}

} // namespace verbalyn
