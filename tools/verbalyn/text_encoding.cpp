// UTF-8 decoding and encoding, strict where words are concerned.
#include "tools/verbalyn/text_encoding.h"

#include "support/utf_codec.h"

namespace verbalyn::tools {

bool Utf8ToLatin1(std::string_view utf8, std::string& latin1) {
  latin1.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    const std::size_t length = support::DecodeUtf8(utf8, i, code, support::Malformed::Reject);
    if (length == 0 || code > 0xFF)
      return false;
    latin1.push_back(static_cast<char>(code));
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1)
    support::AppendUtf8(static_cast<unsigned char>(ch), out);
  return out;
}

} // namespace verbalyn::tools
