// What `-d NAME` names, for the command, the pipe and the Enchant provider alike: a file, a
// dictionary beside the program, or a language by its tag or its names; and each language's
// user dictionary in the data directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::tools {

// A main dictionary of the dictionary directory and the tag its name gives (empty: none).
struct DictionaryFile {
  std::string path;
  std::string stem; // the name without .vld
  std::string tag;
};

// The .vld files of `directory`, sorted by name. Empty when it cannot be read.
std::vector<DictionaryFile> DictionaryFilesIn(const std::string& directory);

// The file that stands for `tag` among `files`: one of that tag (english.vld first, then by
// name), else one named for the tag's bare language (fr.vld for fr_FR). For a bare language
// ("fr"), the first of that language's tags in tag order. Null when none does.
const DictionaryFile* DictionaryForTag(const std::vector<DictionaryFile>& files, std::string_view tag);

// The user dictionary of the language `tag`, shared by every program: its file name's .udr in
// `dataDirectory` (french.udr for fr_FR and for fr). Empty for an empty tag.
std::string UserDictionaryFor(std::string_view tag, const std::string& dataDirectory);

// The folder of the dictionaries that come with the program in `programDirectory`: the installed
// tree's share/verbalyn (found relative to the program, as `cmake --install` lays it out) when
// that folder exists, else the program's own folder, where the build tree keeps them.
std::string ProgramDictionaryDirectory(const std::string& programDirectory);

// Where dictionaries are looked up by name: $VERBALYN_DICTIONARY_DIR when set, else
// ProgramDictionaryDirectory(programDirectory).
std::string DictionaryDirectory(const std::string& programDirectory);

// A language of the settings' catalogue, by its display name (UTF-8).
struct CatalogueDictionary {
  std::string name;
  std::string mainDictionaryPath;
  std::string userDictionaryPath;
};

struct ResolvedDictionary {
  std::string mainDictionaryPath;
  std::string tag;                // of the language; empty when the name gives none
  std::string userDictionaryPath; // the language's; empty when no language is known
};

// What `name` names, tried in order: a path (it holds a '/', or ends in .vld and exists); NAME.vld
// (or NAME) in `dictionaryDirectory`; a language, by tag or name (LanguageTagFor), whose
// dictionary is there (DictionaryForTag); a language of `catalogue` by its display name or the
// tag that gives. A path need not exist: opening it says why it cannot be. False for anything
// else, with `error` naming the dictionaries there are.
[[nodiscard]] bool ResolveDictionary(const std::string& name, const std::string& dictionaryDirectory,
                                     const std::string& dataDirectory,
                                     const std::vector<CatalogueDictionary>& catalogue,
                                     ResolvedDictionary& resolved, std::string& error);

} // namespace verbalyn::tools
