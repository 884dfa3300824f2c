/*
 * Wraps Aspell and Hunspell behind the Suggester interface, so that a benchmark can ask either for
 * suggestions in the same way. The two factory functions do the checks that can fail and return
 * null with a message in error; the wrappers then take a working speller for granted. Both cut
 * their answers at kComparedSuggestions, so callers get lists of comparable length.
 */
#include "bench/peers/peer_suggesters.h"

#include <aspell.h>
#include <hunspell/hunspell.hxx>

#include <filesystem>

namespace verbalyn::bench {

namespace {

class AspellSuggester final : public Suggester {
public:
  // Takes over the speller: the destructor deletes it, so the caller must not. Copying is ruled
  // out below because two copies would delete it twice.
  AspellSuggester(AspellSpeller* speller, std::string name) : speller_(speller), name_(std::move(name)) {}
  ~AspellSuggester() override { delete_aspell_speller(speller_); }
  AspellSuggester(const AspellSuggester&) = delete;
  AspellSuggester& operator=(const AspellSuggester&) = delete;

  std::string_view Name() const override { return name_; }

  void Suggest(const std::string& word, std::vector<std::string>& suggestions) override {
    suggestions.clear();
    // The list belongs to the speller and is not freed here; only the enumeration made from it is.
    const AspellWordList* list =
        aspell_speller_suggest(speller_, word.c_str(), static_cast<int>(word.size()));
    AspellStringEnumeration* elements = aspell_word_list_elements(list);
    // The count is tested first, so no further suggestion is fetched once the list is full.
    for (const char* s;
         suggestions.size() < kComparedSuggestions && (s = aspell_string_enumeration_next(elements));)
      suggestions.emplace_back(s);
    delete_aspell_string_enumeration(elements);
  }

private:
  AspellSpeller* speller_;
  std::string name_;
};

class HunspellSuggester final : public Suggester {
public:
  // Loads both files without reporting failure, which is why MakeHunspell checks that they exist.
  explicit HunspellSuggester(const std::string& base)
      : hunspell_((base + ".aff").c_str(), (base + ".dic").c_str()) {}
  std::string_view Name() const override { return "hunspell"; }

  void Suggest(const std::string& word, std::vector<std::string>& suggestions) override {
    // Hunspell has no limit to pass in, so the whole list is made, and timed, before it is cut.
    suggestions = hunspell_.suggest(word);
    if (suggestions.size() > kComparedSuggestions)
      suggestions.resize(kComparedSuggestions);
  }

private:
  Hunspell hunspell_;
};

} // namespace

std::unique_ptr<Suggester> MakeAspell(const std::string& sugMode, std::string& error) {
  AspellConfig* config = new_aspell_config();
  aspell_config_replace(config, "lang", "en_US");
  aspell_config_replace(config, "sug-mode", sugMode.c_str());
  aspell_config_replace(config, "encoding", "utf-8");
  AspellCanHaveError* made = new_aspell_speller(config);
  // The speller keeps what it needs from the configuration, so this can go whether or not making
  // it succeeded.
  delete_aspell_config(config);
  if (aspell_error_number(made) != 0) {
    error = std::string("aspell: ") + aspell_error_message(made);
    // After a failure this object holds only the error and is freed here, once the message has
    // been copied. On success the same object is the speller, and the wrapper owns it.
    delete_aspell_can_have_error(made);
    return nullptr;
  }
  return std::make_unique<AspellSuggester>(to_aspell_speller(made), "aspell " + sugMode);
}

std::unique_ptr<Suggester> MakeHunspell(const std::string& base, std::string& error) {
  // Hunspell opens missing files without a word of complaint, and then knows nothing.
  for (const char* extension : {".aff", ".dic"}) {
    if (!std::filesystem::exists(base + extension)) {
      error = "hunspell: no " + base + extension;
      return nullptr;
    }
  }
  return std::make_unique<HunspellSuggester>(base);
}

} // namespace verbalyn::bench
