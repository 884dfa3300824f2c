// The languages this provider offers Enchant: the main dictionaries of the set-up (the .vld files
// of the dictionary directory), each with its tag and its user dictionary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::enchant {

struct OfferedLanguage {
  std::string tag;                // Enchant's form: en_US
  std::string mainDictionaryPath; // a .vld file
  std::string userDictionaryPath; // a .udr file, created when the first word is added
};

// Where the set-up keeps its main dictionaries: $VERBALYN_DICTIONARY_DIR when set, else the
// directory of the `verbalyn` program this module was built with.
std::string DictionaryDirectory();
// Where user dictionaries live: $VERBALYN_HOME, else ~/.local/share/verbalyn.
std::string DataDirectory();

// Every .vld file of `dictionaryDirectory` whose name gives a tag (english.vld is en_US), its
// user dictionary the file of the same name with .udr in `dataDirectory`. Sorted by tag; when
// two files give the same tag, english.vld wins, then the file that sorts first. Empty when the
// directory cannot be read.
std::vector<OfferedLanguage> FindOfferedLanguages(const std::string& dictionaryDirectory,
                                                  const std::string& dataDirectory);

// The language for `tag`: the one of that tag, or for a bare language ("en") the first of that
// language. Null when none is offered.
const OfferedLanguage* FindLanguage(const std::vector<OfferedLanguage>& languages, std::string_view tag);

} // namespace verbalyn::enchant
