// Our engine through libverbalyn.so's exported calls, as an outside program uses it: the judge
// of which codespell pairs count, and its two suggesters (ranked, and the generator's order).
#pragma once

#include <memory>
#include <string>

#include "bench/peers/suggester.h"
#include "bench/peers/suggestion_pairs.h"

namespace verbalyn::bench {

// One engine handle with the main dictionary open.
class VerbalynEngine {
public:
  VerbalynEngine() = default;
  ~VerbalynEngine();
  VerbalynEngine(const VerbalynEngine&) = delete;
  VerbalynEngine& operator=(const VerbalynEngine&) = delete;

  // False with a message when the dictionary cannot be opened.
  bool Open(const std::string& dictionaryPath, std::string& error);
  void* Handle() const { return handle_; }

  // Accepted when the engine reports nothing; Rejected when it reports the whole word as
  // unknown or wrongly capitalised; Other when it reports only a part.
  Verdict Judge(const std::string& word) const;

private:
  void* handle_ = nullptr;
};

// SC_SpellSuggestRanked. Each suggester owns its engine, so the ranked one's first call on a
// fresh dictionary is its own.
std::unique_ptr<Suggester> MakeVerbalynRanked(const std::string& dictionaryPath, std::string& error);
// SC_SpellSuggest's order, the first six distinct ones, as `verbalyn suggest` shows them.
std::unique_ptr<Suggester> MakeVerbalynFixed(const std::string& dictionaryPath, std::string& error);

} // namespace verbalyn::bench
