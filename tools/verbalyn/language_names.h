// Languages by name: their tags (en_US, fr_FR), the English names that our dictionary and user
// dictionary files are named after (french.vld, french.udr), and the other names people and
// editors call them by (Emacs's ispell.el asks for "francais" or "deutsch8").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::tools {

// The tag for `name`: a name already written as a tag ("fr_FR", "en-GB", "de") in Enchant's
// form, or a language's name in English, in itself or as Emacs names its dictionary ("English",
// "french", "Deutsch", "Español", "castellano8", UTF-8, letter case ignored) from a table of the
// languages ISO 8859-1 can write and a few that Emacs knows. "english" and "american" are en_US.
// Empty when the name gives no tag ("en_US.UTF-8", "notes").
std::string LanguageTagFor(std::string_view name);

// The language part of a tag: "en" for "en_US".
std::string_view LanguageOfTag(std::string_view tag);

// The name the files of the language `tag` go by: "french" for fr_FR, and for a tag of the
// table's languages that the table does not list ("fr_CA", "fr"); "british" for en_GB,
// "english" for en_US and "en". The tag itself for a language the table does not know; empty
// for an empty tag.
std::string LanguageFileName(std::string_view tag);

// The table's names (the file name first) that give `tag`; for a bare language ("fr"), those
// of every tag of that language. Empty for a tag the table does not know.
std::vector<std::string> NamesOfTag(std::string_view tag);

} // namespace verbalyn::tools
