// Conversions between the host's UTF-8 and the engine's ISO 8859-1 words.
#pragma once

#include <string>
#include <string_view>

namespace verbalyn::tools {

// The names an encoding option takes, in any case: utf-8 or utf8; latin1, latin-1, iso-8859-1,
// iso8859-1 or l1. False for another.
[[nodiscard]] bool ParseEncodingName(std::string_view name, bool& latin1);

// False when `utf8` is not valid UTF-8 or holds a character above U+00FF.
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1);
std::string Latin1ToUtf8(std::string_view latin1);

} // namespace verbalyn::tools
