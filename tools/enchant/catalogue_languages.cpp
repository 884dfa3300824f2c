// The languages of the spelling settings' catalogue, as Enchant is offered them.
#include <algorithm>
#include <filesystem>

#include "settings/spell_settings.h"
#include "support/utf_codec.h"
#include "tools/enchant/dictionary_set.h"
#include "tools/enchant/language_tags.h"
#include "tools/verbalyn/settings_defaults.h"

namespace verbalyn::enchant {

// Turns the settings' catalogue into offered languages, keeping an entry only when its name gives
// a tag, no earlier entry has taken that tag and its main dictionary is a regular file. An entry
// whose file is missing does not claim its tag, so a later one can still have it.
std::vector<OfferedLanguage> CatalogueLanguages(const std::string& programPath) {
  SpellSettings settings(*support::Utf8ToUtf16(programPath, support::Malformed::Replace));
  std::vector<OfferedLanguage> languages;
  for (const tools::CatalogueLanguage& language : tools::CatalogueLanguages(settings)) {
    std::string tag = LanguageTagFor(language.name);
    const bool taken = std::any_of(languages.begin(), languages.end(),
                                   [&](const OfferedLanguage& offered) { return offered.tag == tag; });
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code missing;
    if (!tag.empty() && !taken && std::filesystem::is_regular_file(language.mainDictionaryPath, missing))
      languages.push_back({std::move(tag), language.mainDictionaryPath, language.userDictionaryPath});
  }
  return languages;
}

} // namespace verbalyn::enchant
