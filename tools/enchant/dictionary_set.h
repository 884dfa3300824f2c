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

// The folder of the `verbalyn` program whose settings and dictionaries this module uses: the
// installed tree's (its bin, found relative to the module) when the module was installed with it,
// else the build tree's it was built in, wherever the module was copied.
std::string ProgramDirectory();
// Where the set-up keeps its main dictionaries: $VERBALYN_DICTIONARY_DIR when set, else those of
// the `verbalyn` program in ProgramDirectory (beside it, or in its installed share/verbalyn).
std::string DictionaryDirectory();
// Where user dictionaries live: $VERBALYN_HOME, else ~/.local/share/verbalyn.
std::string DataDirectory();

// Every .vld file of `dictionaryDirectory` whose name gives a tag (english.vld is en_US,
// french.vld and fr_FR.vld fr_FR), each tag from the file `verbalyn -d TAG` opens (english.vld
// first, then the name that sorts first), its user dictionary the language's in `dataDirectory`
// (french.udr for fr_FR, as the command's). Sorted by tag. Empty when the directory cannot be read.
std::vector<OfferedLanguage> FindOfferedLanguages(const std::string& dictionaryDirectory,
                                                  const std::string& dataDirectory);

// The languages of the spelling settings' catalogue (the phone program's and `verbalyn
// languages`'), each under the tag its display name gives, with the dictionaries the settings
// name; languages whose name gives no tag, or whose main dictionary is missing, are left out. `programPath`
// is the `verbalyn` program the settings take their folder from.
std::vector<OfferedLanguage> CatalogueLanguages(const std::string& programPath);

// The set-up's dictionaries (`found`) first, then the catalogue's languages whose tags they do
// not offer; sorted by tag. The set-up's en_US and the catalogue's English are one dictionary
// (English.vld is a link to english.vld) with one user dictionary in the data directory.
std::vector<OfferedLanguage> MergeLanguages(std::vector<OfferedLanguage> found,
                                            const std::vector<OfferedLanguage>& catalogue);

// The language for `tag`: the one of that tag, or for a bare language ("en") the first of that
// language; or for a language's name ("francais", "deutsch8") the one of the tag it gives. Null
// when none is offered.
const OfferedLanguage* FindLanguage(const std::vector<OfferedLanguage>& languages, std::string_view tag);

} // namespace verbalyn::enchant
