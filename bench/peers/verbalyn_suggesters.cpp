/*
 * Wraps the engine's C calls in a handle owner and two suggesters that fill the same kind of list.
 * A factory opens an engine first and hands it to its suggester, which then owns it; if opening
 * fails, the caller gets null and the message in error. Judge and the suggesters work through the
 * opened handle.
 */
#include "bench/peers/verbalyn_suggesters.h"

#include <algorithm>
#include <cstring>

#include "engine/verbalyn_engine.h"

namespace verbalyn::bench {

namespace {

// Both suggestion calls take words of at most this many characters.
constexpr std::size_t kLongestWord = 25;

class VerbalynRanked final : public Suggester {
public:
  explicit VerbalynRanked(std::unique_ptr<VerbalynEngine> engine) : engine_(std::move(engine)) {}
  std::string_view Name() const override { return "verbalyn ranked"; }

  void Suggest(const std::string& word, std::vector<std::string>& suggestions) override {
    suggestions.clear();
    // The suggestions come back in buffer_ as NUL-terminated strings laid end to end, with their
    // number as the result. A count of zero or less leaves the list empty.
    const int count = SC_SpellSuggestRanked(engine_->Handle(), word.c_str(), buffer_, sizeof buffer_,
                                            static_cast<int>(kComparedSuggestions));
    const char* next = buffer_;
    for (int i = 0; i < count; ++i) {
      suggestions.emplace_back(next);
      // Steps over the text and its NUL: after "cat" the next suggestion starts 4 bytes on.
      next += suggestions.back().size() + 1;
    }
  }

private:
  std::unique_ptr<VerbalynEngine> engine_;
  char buffer_[SC_MAX_RANKED_SUGGESTIONS * 64];
};

class VerbalynFixed final : public Suggester {
public:
  explicit VerbalynFixed(std::unique_ptr<VerbalynEngine> engine) : engine_(std::move(engine)) {}
  std::string_view Name() const override { return "verbalyn fixed"; }

  void Suggest(const std::string& word, std::vector<std::string>& suggestions) override {
    suggestions.clear();
    // An empty word would be taken as a request for the next suggestion of an earlier word. The
    // length limit also keeps the copy within buffer.
    if (word.empty() || word.size() > kLongestWord)
      return;
    char buffer[256];
    // The call reads the word from buffer and writes its suggestion over it, so it works on a copy
    // that includes the NUL.
    std::memcpy(buffer, word.c_str(), word.size() + 1);
    // The generator may give a word twice; the menu shows it once.
    while (suggestions.size() < kComparedSuggestions && SC_SpellSuggest(engine_->Handle(), buffer) == 1) {
      if (std::find(suggestions.begin(), suggestions.end(), buffer) == suggestions.end())
        suggestions.emplace_back(buffer);
      buffer[0] = 0; // an empty text asks for the next one
    }
  }

private:
  std::unique_ptr<VerbalynEngine> engine_;
};

std::unique_ptr<VerbalynEngine> OpenEngine(const std::string& dictionaryPath, std::string& error) {
  auto engine = std::make_unique<VerbalynEngine>();
  // On failure the local engine is destroyed here, which closes its handle, while error keeps the
  // message.
  return engine->Open(dictionaryPath, error) ? std::move(engine) : nullptr;
}

} // namespace

VerbalynEngine::~VerbalynEngine() { SC_SpellClose(&handle_); }

bool VerbalynEngine::Open(const std::string& dictionaryPath, std::string& error) {
  SC_SpellInit(&handle_);
  if (handle_ == nullptr) {
    error = "verbalyn: out of memory";
    return false;
  }
  SC_SpellOptions(handle_, SC_OPT_DEFAULT);
  // Paths reach the engine as UTF-16; the benchmark's are ASCII.
  const std::u16string path(dictionaryPath.begin(), dictionaryPath.end());
  if (SC_SpellOpenMdr(handle_, path.c_str()) != SC_OK) {
    error = "verbalyn: cannot open the dictionary " + dictionaryPath;
    return false;
  }
  return true;
}

Verdict VerbalynEngine::Judge(const std::string& word) const {
  char proposal[256];
  SCB scb{};
  scb.text = word.c_str();
  scb.proposal = proposal;
  scb.proposalSize = sizeof proposal - 1;
  SC_SpellCheckBuffer(handle_, &scb);
  if (scb.errorKind == SCB_NO_ERROR)
    return Verdict::Accepted;
  const bool unknown = scb.errorKind == SCB_WORD_NOT_FOUND || scb.errorKind == SCB_BAD_CAPITALIZATION;
  // A report on "teh" with offset 0 and length 3 covers the whole word and is Rejected; one
  // covering 3 bytes of a longer word is Other. So is any other kind of error, even when it covers
  // everything.
  return unknown && scb.errorOffset == 0 && scb.wordLength == word.size() ? Verdict::Rejected
                                                                          : Verdict::Other;
}

std::unique_ptr<Suggester> MakeVerbalynRanked(const std::string& dictionaryPath, std::string& error) {
  auto engine = OpenEngine(dictionaryPath, error);
  return engine ? std::make_unique<VerbalynRanked>(std::move(engine)) : nullptr;
}

std::unique_ptr<Suggester> MakeVerbalynFixed(const std::string& dictionaryPath, std::string& error) {
  auto engine = OpenEngine(dictionaryPath, error);
  return engine ? std::make_unique<VerbalynFixed>(std::move(engine)) : nullptr;
}

} // namespace verbalyn::bench
