// The tokens of engine text, found as the engine's buffer scan finds them: a token starts at a
// letter or digit and runs over every character of the text class. The pipe answers once for
// each, so it must count them as the engine does.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/char_classes.h"

namespace verbalyn::tools {

template <typename Visit> void ForEachToken(std::string_view text, Visit&& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint8_t cls = CharClassTable[static_cast<unsigned char>(text[i])];
    if (text[i] == 0 || !(cls & CC_WORD) || (cls & CC_JOINER)) {
      ++i;
      continue;
    }
    visit(i);
    while (i < text.size() && text[i] != 0 && (CharClassTable[static_cast<unsigned char>(text[i])] & CC_TEXT))
      ++i;
  }
}

} // namespace verbalyn::tools
