// Finding the set-up's dictionaries and their tags.
#include "tools/enchant/dictionary_set.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>

#include "tools/enchant/language_tags.h"
#include "tools/verbalyn/dictionary_names.h"

namespace verbalyn::enchant {

namespace {

// Works out where the set-up's dictionaries are, lists them by tag and looks a language up in such
// a list. ProgramDirectory starts from the path this module was loaded from and leads to the
// dictionary directory, while the data directory comes from the environment. FindOfferedLanguages
// and MergeLanguages both return lists sorted by tag, and FindLanguage searches the list it is
// given.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Where this module was loaded from.
std::string ModuleFolder() {
  // Its address lies inside this module, which is how dladdr can tell the module's own file from
  // the program that loaded it.
  static const char anchor = 0;
  Dl_info info{};
  if (::dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr)
    return {};
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

} // namespace

std::string ProgramDirectory() {
  if (const std::string module = ModuleFolder(); !module.empty()) {
    const std::filesystem::path installed =
        (std::filesystem::path(module) / VERBALYN_PROGRAMS_FROM_MODULE).lexically_normal();
    std::error_code missing;
    // The folder counts only if the program is really in it; a module copied elsewhere falls
    // through to the build's directory.
    if (std::filesystem::is_regular_file(installed / "verbalyn", missing))
      return installed.string();
  }
  return VERBALYN_PROGRAM_DIRECTORY;
}

std::string DictionaryDirectory() { return tools::DictionaryDirectory(ProgramDirectory()); }

std::string DataDirectory() {
  // A variable that is set but empty is treated as unset.
  if (std::string home = Environment("VERBALYN_HOME"); !home.empty())
    return home;
  if (std::string home = Environment("HOME"); !home.empty())
    return home + "/.local/share/verbalyn";
  return ".";
}

std::vector<OfferedLanguage> FindOfferedLanguages(const std::string& dictionaryDirectory,
                                                  const std::string& dataDirectory) {
  const std::vector<tools::DictionaryFile> files = tools::DictionaryFilesIn(dictionaryDirectory);
  std::vector<OfferedLanguage> languages;
  for (const tools::DictionaryFile& file : files) {
    // Each tag once, from the file the `verbalyn` command's -d TAG opens too.
    if (file.tag.empty() || tools::DictionaryForTag(files, file.tag) != &file)
      continue;
    languages.push_back({file.tag, file.path, tools::UserDictionaryFor(file.tag, dataDirectory)});
  }
  std::sort(languages.begin(), languages.end(),
            [](const OfferedLanguage& a, const OfferedLanguage& b) { return a.tag < b.tag; });
  return languages;
}

std::vector<OfferedLanguage> MergeLanguages(std::vector<OfferedLanguage> found,
                                            const std::vector<OfferedLanguage>& catalogue) {
  for (const OfferedLanguage& language : catalogue) {
    // Only the tag is compared, so where both lists have en_US the entry from found stays, with
    // its own paths.
    const bool taken = std::any_of(found.begin(), found.end(), [&](const OfferedLanguage& offered) {
      return offered.tag == language.tag;
    });
    if (!taken)
      found.push_back(language);
  }
  std::sort(found.begin(), found.end(),
            [](const OfferedLanguage& a, const OfferedLanguage& b) { return a.tag < b.tag; });
  return found;
}

namespace {

// The language of `tag`, or for a bare language the first of that language.
const OfferedLanguage* FindTag(const std::vector<OfferedLanguage>& languages, std::string_view tag) {
  for (const OfferedLanguage& language : languages) {
    if (language.tag == tag)
      return &language;
  }
  // A tag with a region must match exactly: en_GB is not answered with en_US.
  if (tag.find('_') != std::string_view::npos)
    return nullptr;
  // The first match wins, so in a sorted list "en" gives en_GB before en_US.
  for (const OfferedLanguage& language : languages) {
    if (LanguageOfTag(language.tag) == tag)
      return &language;
  }
  return nullptr;
}

} // namespace

const OfferedLanguage* FindLanguage(const std::vector<OfferedLanguage>& languages, std::string_view tag) {
  if (const OfferedLanguage* language = FindTag(languages, tag))
    return language;
  // A name, as `verbalyn -d` takes it: "francais", "deutsch8".
  const std::string named = LanguageTagFor(tag);
  // "francais" becomes fr_FR and is searched again; a name that is already its own tag was
  // searched above. The pointer returned is into languages, so it lasts only as long as that
  // vector is unchanged.
  return named.empty() || named == tag ? nullptr : FindTag(languages, named);
}

} // namespace verbalyn::enchant
