// Capitalisation by ASCII letters, as the word lists judge acceptable spellings.
#include "engine/char_classes.h"

namespace verbalyn {

// One pass counts capitals and non-letters, and the order of the tests on those counts settles
// words that fit several classes; Capitalize applies such class bits to a text.
int AsciiCaseClass(const unsigned char* word) {
  int capitals = 0;
  int nonLetters = 0;
  bool firstIsCapital = false;
  int length = 0;
  for (; word[length] != 0; ++length) {
    const unsigned char c = word[length];
    const bool isCapital = c >= 'A' && c <= 'Z';
    if (isCapital) {
      ++capitals;
      if (length == 0)
        firstIsCapital = true;
    } else if (c < 'a' || c > 'z') {
      ++nonLetters;
    }
  }
  // Tested first, so a lone "A" is CASE_UPPER, not CASE_INITIAL, and "42" (2 + 0 == 2) is not
  // taken for lower case.
  if (nonLetters + capitals == length)
    return CASE_UPPER;
  if (capitals == 0)
    return CASE_LOWER;
  // "'Tis" has its one capital at index 1, so it falls through to CASE_MIXED.
  if (capitals == 1 && firstIsCapital)
    return CASE_INITIAL;
  return CASE_MIXED;
}

// Rewrites in place without changing the length; CASE_LOWER or CASE_MIXED alone leaves the text
// untouched.
void Capitalize(unsigned char* text, int caseBits) {
  if (caseBits & CASE_UPPER) {
    for (; *text != 0; ++text) {
      if (*text >= 'a' && *text <= 'z')
        *text = static_cast<unsigned char>(*text - 0x20);
    }
  } else if ((caseBits & CASE_INITIAL) && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<unsigned char>(text[0] - 0x20);
  }
}

} // namespace verbalyn
