// Enchant language tags (en_US, fr_FR, de) for our dictionaries, from the name of a dictionary
// file or the display name of a language.
#pragma once

#include <string>
#include <string_view>

namespace verbalyn::enchant {

// The tag for `name`: a name already written as a tag ("fr_FR", "en-GB", "de") in Enchant's
// form, or a language's name in English or in itself ("English", "french", "Deutsch",
// "Español", UTF-8) from a table of the languages ISO 8859-1 can write. "english" is en_US, as
// the word list of our default dictionary is American. Empty when the name gives no tag.
std::string LanguageTagFor(std::string_view name);

// The language part of a tag: "en" for "en_US".
std::string_view LanguageOfTag(std::string_view tag);

} // namespace verbalyn::enchant
