// Finding the set-up's dictionaries and their tags.
#include "tools/enchant/dictionary_set.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/enchant/language_tags.h"

namespace verbalyn::enchant {

namespace {

constexpr std::string_view kDefaultDictionary = "english";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string DictionaryDirectory() {
  std::string directory = Environment("VERBALYN_DICTIONARY_DIR");
  return directory.empty() ? std::string(VERBALYN_PROGRAM_DIRECTORY) : directory;
}

std::string DataDirectory() {
  if (std::string home = Environment("VERBALYN_HOME"); !home.empty())
    return home;
  if (std::string home = Environment("HOME"); !home.empty())
    return home + "/.local/share/verbalyn";
  return ".";
}

std::vector<OfferedLanguage> FindOfferedLanguages(const std::string& dictionaryDirectory,
                                                  const std::string& dataDirectory) {
  std::vector<std::string> stems;
  std::error_code error;
  for (std::filesystem::directory_iterator it(dictionaryDirectory, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() == ".vld" && it->is_regular_file(error))
      stems.push_back(path.stem().string());
  }
  std::sort(stems.begin(), stems.end(), [](const std::string& a, const std::string& b) {
    if ((a == kDefaultDictionary) != (b == kDefaultDictionary))
      return a == kDefaultDictionary;
    return a < b;
  });

  std::vector<OfferedLanguage> languages;
  for (const std::string& stem : stems) {
    std::string tag = LanguageTagFor(stem);
    const bool taken = std::any_of(languages.begin(), languages.end(),
                                   [&](const OfferedLanguage& language) { return language.tag == tag; });
    if (tag.empty() || taken)
      continue;
    languages.push_back(
        {std::move(tag), dictionaryDirectory + "/" + stem + ".vld", dataDirectory + "/" + stem + ".udr"});
  }
  std::sort(languages.begin(), languages.end(),
            [](const OfferedLanguage& a, const OfferedLanguage& b) { return a.tag < b.tag; });
  return languages;
}

std::vector<OfferedLanguage> MergeLanguages(std::vector<OfferedLanguage> found,
                                            const std::vector<OfferedLanguage>& catalogue) {
  for (const OfferedLanguage& language : catalogue) {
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

const OfferedLanguage* FindLanguage(const std::vector<OfferedLanguage>& languages, std::string_view tag) {
  for (const OfferedLanguage& language : languages) {
    if (language.tag == tag)
      return &language;
  }
  if (tag.find('_') != std::string_view::npos)
    return nullptr;
  for (const OfferedLanguage& language : languages) {
    if (LanguageOfTag(language.tag) == tag)
      return &language;
  }
  return nullptr;
}

} // namespace verbalyn::enchant
