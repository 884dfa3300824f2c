// UTF-8 decoding and encoding, strict where words are concerned.
#include "tools/verbalyn/text_encoding.h"

#include <algorithm>
#include <iterator>

#include "support/utf_codec.h"

namespace verbalyn::tools {

// Recognises encoding names and converts between UTF-8 and one byte per character. An unknown name
// leaves `latin1` as it was.
bool ParseEncodingName(std::string_view name, bool& latin1) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 0x20);
  static const char* const kUtf8[] = {"utf-8", "utf8"};
  static const char* const kLatin1[] = {"latin1", "latin-1", "iso-8859-1", "iso8859-1", "l1"};
  auto among = [&](const auto& names) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return lower == n; });
  };
  if (among(kUtf8)) {
    latin1 = false;
    return true;
  }
  if (among(kLatin1)) {
    latin1 = true;
    return true;
  }
  return false;
}

// Stops at the first character that does not fit, so after false `latin1` holds only the part
// before it.
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    const std::size_t length = support::DecodeUtf8(utf8, i, code, support::Malformed::Reject);
    if (length == 0 || code > 0xFF)
      return false;
    // The bytes C3 A9 decode to U+00E9 and are stored as the single byte E9, while `i` moves on by
    // 2.
    latin1.push_back(static_cast<char>(code));
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  // Where char is signed, the byte E9 would be negative without the cast and give a wrong code
  // point.
  for (const char ch : latin1)
    support::AppendUtf8(static_cast<unsigned char>(ch), out);
  return out;
}

} // namespace verbalyn::tools
