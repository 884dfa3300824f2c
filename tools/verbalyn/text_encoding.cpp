// UTF-8 decoding and encoding, strict where words are concerned.
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

namespace {

// Decodes one character at `i`; false for an invalid or overlong sequence.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& code) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (c < 0x80) {
    code = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    code = c & 0x1F, extra = 1, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    code = c & 0x0F, extra = 2, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    code = c & 0x07, extra = 3, min = 0x10000;
  } else {
    return false;
  }
  if (i + extra >= s.size())
    return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80)
      return false;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  i += extra + 1;
  return true;
}

} // namespace

bool Utf8ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    if (!DecodeUtf8(utf8, i, code) || code > 0xFF)
      return false;
    latin1.push_back(static_cast<char>(code));
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    if (!DecodeUtf8(utf8, i, code)) {
      code = 0xFFFD;
      ++i;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

} // namespace verbalyn::tools
