// The address and numeral tests of the checker's ignore options.
#include "engine/ignore_rules.h"

#include <cstddef>

namespace verbalyn {

namespace {

constexpr const char* kAddressPrefixes[] = {"http:", "ftp:", "ftp.", "www.", "https:"};
constexpr const char* kDomainSuffixes[] = {"com", "net", "org", "gov", "mil", "edu"};
constexpr const char* kRomanGroups[] = {"mdc", "clx", "xvi"};

unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c;
}

// True when `text` begins with the lower-case `prefix`, case ignored; stops at the text's NUL.
bool StartsWithCaseBlind(const unsigned char* text, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != 0; ++i) {
    if (LowerAscii(text[i]) != static_cast<unsigned char>(prefix[i]))
      return false;
  }
  return true;
}

bool IsRomanLetter(unsigned char c, char letter) {
  return c == static_cast<unsigned char>(letter) || c == static_cast<unsigned char>(letter - 0x20);
}

} // namespace

bool IsAsciiAlnum(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsInternetAddress(const unsigned char* word) {
  // Every prefix holds a '.' or a ':', every suffix follows a '.', and an address without
  // either needs an '@': most words have none of the three and are done with in one pass.
  const unsigned char* p = word;
  while (*p != 0 && *p != '.' && *p != ':' && *p != '@')
    ++p;
  if (*p == 0)
    return false;
  for (const char* prefix : kAddressPrefixes) {
    if (StartsWithCaseBlind(word, prefix))
      return true;
  }
  bool seenAt = false;
  for (const unsigned char* p = word; *p != 0; ++p) {
    const unsigned char c = *p;
    if (c == '.') {
      for (const char* suffix : kDomainSuffixes) {
        if (StartsWithCaseBlind(p + 1, suffix))
          return true;
      }
    } else if (IsAsciiAlnum(c) || c == '-' || c == '!') {
    } else if (c == '@') {
      if (seenAt)
        return false;
      seenAt = true;
    } else if (c == '/' || c == '\\') {
      if (seenAt)
        return false;
      if (p[1] == '~')
        ++p;
    } else {
      return false;
    }
  }
  return seenAt;
}

const unsigned char* MatchRomanGroup(const unsigned char* p, const char* group, int& tensAllowed) {
  const char ten = group[0], five = group[1], one = group[2];
  int tens = 0;
  if (tensAllowed) {
    while (IsRomanLetter(*p, ten)) {
      if (++tens > 3)
        return nullptr;
      ++p;
    }
  }
  if (IsRomanLetter(*p, one)) {
    if (IsRomanLetter(p[1], ten)) {
      if (tens == 3)
        return nullptr;
      tensAllowed = 0;
      return p + 2;
    }
    if (IsRomanLetter(p[1], five)) {
      tensAllowed = 0;
      return p + 2;
    }
    tensAllowed = 1; // the ones are the next place's tens
    return p;
  }
  tensAllowed = 1;
  return IsRomanLetter(*p, five) ? p + 1 : p;
}

bool IsRomanNumeral(const unsigned char* word) {
  int tensAllowed = 1;
  const unsigned char* p = word;
  for (const char* group : kRomanGroups) {
    p = MatchRomanGroup(p, group, tensAllowed);
    if (p == nullptr)
      return false;
  }
  for (int ones = 0; *p == 'i' || *p == 'I'; ++p) {
    if (++ones > 3)
      return false;
  }
  return *p == 0;
}

} // namespace verbalyn
