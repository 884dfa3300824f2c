// Words the checker accepts without a dictionary: Internet and e-mail addresses, Roman numerals.
#pragma once

namespace verbalyn {

// A to Z, a to z, 0 to 9.
bool IsAsciiAlnum(int c);

// True for a word that begins with "http:", "ftp:", "ftp.", "www." or "https:" (any case), one
// with a period followed by com, net, org, gov, mil or edu, or a name holding one '@' and
// otherwise only ASCII letters, digits, '-', '!', '.', and '/' or '\' before the '@'.
bool IsInternetAddress(const unsigned char* word);

// One decimal place of a Roman numeral: `group` names the letters worth ten, five and one units
// of the place ("xvi"). Answers where the next place starts, or null when the letters cannot be
// a numeral. `tensAllowed` carries over from the place before: a place that ended in a
// subtraction (as in "xc") leaves no room for further tens.
const unsigned char* MatchRomanGroup(const unsigned char* p, const char* group, int& tensAllowed);

// True when the whole word reads as a Roman numeral in either case: "xiv", "MCMXC", "viii".
bool IsRomanNumeral(const unsigned char* word);

} // namespace verbalyn
