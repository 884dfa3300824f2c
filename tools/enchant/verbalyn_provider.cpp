// Verbalyn as an Enchant 2 provider: init_enchant_provider hands Enchant the provider's calls,
// and each dictionary it asks for is one engine over a language of the set-up, driven through
// the exported SC_ calls by the same Speller the `verbalyn` command uses.
#include <enchant-provider.h>
#include <glib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/enchant/dictionary_set.h"
#include "tools/verbalyn/speller.h"
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::enchant {

namespace {

// The engine keeps one scratch buffer for the whole process, so calls on two dictionaries must
// not overlap, and applications are free to check from more than one thread.
std::mutex engineMutex;

struct DictionaryState {
  tools::Speller speller;
};

tools::Speller& SpellerOf(EnchantDict* me) { return static_cast<DictionaryState*>(me->user_data)->speller; }

// Enchant gives UTF-8 with a length; the engine reads ISO 8859-1. False for a word that ISO
// 8859-1 cannot hold (or that is no valid UTF-8): no dictionary of ours can know it.
[[nodiscard]] bool ToEngineWord(const char* word, std::size_t length, std::string& latin1) {
  return word != nullptr && tools::Utf8ToLatin1(std::string_view(word, length), latin1);
}

// A list Enchant frees with g_strfreev.
char** ToStringList(const std::vector<std::string>& items) {
  char** list = g_new0(char*, items.size() + 1);
  for (std::size_t i = 0; i < items.size(); ++i)
    list[i] = g_strdup(items[i].c_str());
  return list;
}

// The set-up's dictionaries, then the catalogue's other languages (the settings are those of
// the verbalyn program this module was built with).
std::vector<OfferedLanguage> Languages() {
  return MergeLanguages(FindOfferedLanguages(DictionaryDirectory(), DataDirectory()),
                        CatalogueLanguages(ProgramDirectory() + "/verbalyn"));
}

// The dictionary's calls. None lets an exception reach Enchant, which is C.

int Check(EnchantDict* me, const char* const word, std::size_t length) {
  try {
    std::string latin1;
    if (!ToEngineWord(word, length, latin1))
      return 1;
    bool misspelled = false;
    const std::lock_guard lock(engineMutex);
    SpellerOf(me).Check(latin1, [&](const tools::Misspelling&) { misspelled = true; });
    return misspelled ? 1 : 0;
  } catch (...) {
    return -1;
  }
}

char** Suggest(EnchantDict* me, const char* const word, std::size_t length, std::size_t* count) {
  *count = 0;
  try {
    std::string latin1;
    if (!ToEngineWord(word, length, latin1))
      return nullptr;
    std::vector<std::string> suggestions;
    {
      const std::lock_guard lock(engineMutex);
      suggestions = SpellerOf(me).Suggest(latin1);
    }
    if (suggestions.empty())
      return nullptr;
    for (std::string& suggestion : suggestions)
      suggestion = tools::Latin1ToUtf8(suggestion);
    *count = suggestions.size();
    return ToStringList(suggestions);
  } catch (...) {
    *count = 0;
    return nullptr;
  }
}

// Into the language's user dictionary, written at once: applications rarely say goodbye.
void AddToPersonal(EnchantDict* me, const char* const word, std::size_t length) {
  try {
    std::string latin1;
    if (!ToEngineWord(word, length, latin1)) {
      enchant_dict_set_error(me, "the word cannot be written in the dictionary's character set");
      return;
    }
    const std::lock_guard lock(engineMutex);
    tools::Speller& speller = SpellerOf(me);
    if (!speller.AddToUserDictionary(latin1) || !speller.SaveUserDictionary())
      enchant_dict_set_error(me, "the word could not be saved in the user dictionary");
  } catch (...) {
    enchant_dict_set_error(me, "out of memory");
  }
}

// The engine's skip list: accepted until the dictionary is given back.
void AddToSession(EnchantDict* me, const char* const word, std::size_t length) {
  try {
    std::string latin1;
    if (!ToEngineWord(word, length, latin1))
      return; // Enchant's own session list still accepts it
    const std::lock_guard lock(engineMutex);
    SpellerOf(me).Ignore(latin1);
  } catch (...) {
  }
}

// The provider's calls.

void Dispose(EnchantProvider* me) { delete me; }

EnchantDict* RequestDict(EnchantProvider* me, const char* const tag) {
  try {
    const std::vector<OfferedLanguage> languages = Languages();
    const OfferedLanguage* language = FindLanguage(languages, tag);
    if (language == nullptr)
      return nullptr;
    tools::SpellerOptions options;
    options.dictionaryPath = language->mainDictionaryPath;
    options.userDictionaryPath = language->userDictionaryPath;
    options.rankedSuggestions = true; // applications show the first few: the likeliest first
    std::error_code ignored;
    options.openUserDictionaryNow = std::filesystem::exists(language->userDictionaryPath, ignored);

    auto state = std::make_unique<DictionaryState>();
    std::string error;
    {
      const std::lock_guard lock(engineMutex);
      if (!state->speller.Open(options, error)) {
        if (g_utf8_validate(error.c_str(), -1, nullptr))
          enchant_provider_set_error(me, error.c_str());
        return nullptr;
      }
    }
    auto* dict = new EnchantDict{};
    dict->check = Check;
    dict->suggest = Suggest;
    dict->add_to_personal = AddToPersonal;
    dict->add_to_session = AddToSession;
    dict->user_data = state.release();
    return dict;
  } catch (...) {
    return nullptr;
  }
}

void DisposeDict(EnchantProvider*, EnchantDict* dict) {
  {
    // Closing the engine writes a user dictionary that is still modified.
    const std::lock_guard lock(engineMutex);
    delete static_cast<DictionaryState*>(dict->user_data);
  }
  delete dict;
}

int DictionaryExists(EnchantProvider*, const char* const tag) {
  try {
    return FindLanguage(Languages(), tag) != nullptr ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

const char* Identify(EnchantProvider*) { return "verbalyn"; }

const char* Describe(EnchantProvider*) { return "Verbalyn Provider"; }

char** ListDicts(EnchantProvider*, std::size_t* count) {
  *count = 0;
  try {
    std::vector<std::string> tags;
    for (const OfferedLanguage& language : Languages())
      tags.push_back(language.tag);
    *count = tags.size();
    return ToStringList(tags);
  } catch (...) {
    *count = 0;
    return nullptr;
  }
}

} // namespace

} // namespace verbalyn::enchant

// Enchant looks this name up in every module of its provider directory.
extern "C" __attribute__((visibility("default"))) EnchantProvider* init_enchant_provider(void) {
  using namespace verbalyn::enchant;
  auto* provider = new (std::nothrow) EnchantProvider{};
  if (provider == nullptr)
    return nullptr;
  provider->dispose = Dispose;
  provider->request_dict = RequestDict;
  provider->dispose_dict = DisposeDict;
  provider->dictionary_exists = DictionaryExists;
  provider->identify = Identify;
  provider->describe = Describe;
  provider->list_dicts = ListDicts;
  return provider;
}
