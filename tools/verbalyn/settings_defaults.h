// What the checking commands take from the spelling settings the phone program keeps in the
// device's registry ($VERBALYN_HOME, or ~/.local/share/verbalyn): the current language's
// dictionaries and the four ignore options, and `verbalyn languages`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "settings/spell_settings.h"
#include "tools/verbalyn/dictionary_names.h"

namespace verbalyn::tools {

// What a checking command uses where its command line says nothing.
struct CheckDefaults {
  std::string dictionaryPath;
  std::string userDictionaryPath;
  bool ignoreCaps = true;
  bool ignoreNumbers = true;
  bool ignoreAddresses = true;
  bool ignoreRoman = false;
  // What `-d NAME` is looked up in: the dictionary directory, the data directory for the
  // languages' user dictionaries, and the settings' languages.
  std::string dictionaryDirectory;
  std::string dataDirectory;
  std::vector<CatalogueDictionary> catalogue;
};

// The current language's main dictionary and the options, as the settings hold them; a main
// dictionary they place in the program's folder that is not there is the one of that name in
// ProgramDictionaryDirectory (an installed program's share/verbalyn). The user
// dictionary too, except one in the program's own folder (where the settings put it unless told
// otherwise, as the phone does): on Linux that folder is not its user's to write, so the file of
// that name, in lower case, lives in the data directory instead. Lower case, because the phone
// does not tell 'English.udr' from 'english.udr' and neither must the two names lose words here.
CheckDefaults DefaultsFromSettings(SpellSettings& settings);

// One language of the catalogue, with its dictionaries on the host as the commands use them.
struct CatalogueLanguage {
  std::string name; // the display name, UTF-8
  std::string mainDictionaryPath;
  std::string userDictionaryPath;
  bool current = false;
};
// The catalogue in its order; with no catalogue yet, the current language with the defaults.
std::vector<CatalogueLanguage> CatalogueLanguages(SpellSettings& settings);

// The device's data directory, where its registry and the user dictionaries live.
std::string DataDirectory();

// `verbalyn languages [--select NAME]`: lists the catalogue, one language a line with the
// current one marked "*", its main and user dictionary after tabs, then after an empty line and
// a heading the dictionaries of `dictionaryDirectory`, one a line: tag ("-" for none), file,
// user dictionary and the names `-d` knows it by. Or makes NAME current. Each language the
// settings left out of the catalogue is told of on `err` first.
// Exit codes: 0 done, 2 a bad option or no language of that name.
int RunLanguages(SpellSettings& settings, const std::string& dictionaryDirectory,
                 const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace verbalyn::tools
