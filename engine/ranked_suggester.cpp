// The ranked suggester: candidates from the candidate walk, the user dictionary, the skip list
// and splits into two words, each scored as K x error-model cost + the word's prior, the
// lowest kept in a short sorted list.
#include "engine/ranked_suggester.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/spell_engine.h"

namespace verbalyn {

namespace {

// Tuned on the development half of bench/peers' misspelling pairs.
constexpr RankingWeights kWeights = {
    6.0f, // editWeight
    // prior by level: unlisted, then SCOWL 10, 20, 35, 40, 50, 55, 60, 70, 80, 95
    {6.3f, 0.0f, 0.94f, 2.5f, 2.5f, 3.5f, 3.4f, 5.0f, 6.0f, 7.5f, 9.0f},
    1.0f,  // userWordPrior
    4.0f,  // priorWithoutTable
    1.2f,  // splitCost
    2.0f,  // splitPriorWeight
    2.2f,  // unjustifiedCapitals
    7.0f,  // sureScore
    2,     // fewCandidates
    12000, // widerWalkRows
    1,     // widerWalkBeginning
};

std::size_t BoundedLength(const unsigned char* text, std::size_t limit) {
  std::size_t n = 0;
  while (n <= limit && text[n] != 0)
    ++n;
  return n;
}

// Whether the typed word justifies the capitals a stored word carries, as the generator judges
// the user dictionary's entries.
bool CapitalsAllowed(int stored, int typed) {
  if ((stored & CASE_UPPER) && !(typed & CASE_UPPER))
    return false;
  if ((stored & CASE_INITIAL) && !(typed & (CASE_INITIAL | CASE_UPPER)))
    return false;
  return stored != CASE_MIXED || (typed & (CASE_INITIAL | CASE_UPPER | CASE_MIXED));
}

bool IsBlockedWord(const unsigned char* folded) {
  return folded[0] == 'f' && folded[1] == 'u' && folded[2] == 'c' && folded[3] == 'k';
}

// Finds the word number of one stored spelling.
class ExactWord final : public CandidateSink {
public:
  explicit ExactWord(const unsigned char* word, std::size_t length) : word_(word), length_(length) {}
  void Offer(const CandidateWord& candidate) override {
    if (!found && candidate.length == length_ && std::memcmp(candidate.text, word_, length_) == 0) {
      found = true;
      number = candidate.number;
    }
  }
  bool found = false;
  std::uint32_t number = 0;

private:
  const unsigned char* word_;
  std::size_t length_;
};

} // namespace

const RankingWeights& DefaultRankingWeights() { return kWeights; }

class RankedSuggester::Collector final : public CandidateSink {
public:
  explicit Collector(RankedSuggester& suggester) : suggester_(suggester) {}
  void Offer(const CandidateWord& candidate) override {
    if (candidate.edits < fewestEdits_)
      return; // a narrower walk offered it already
    suggester_.Consider(candidate.text, candidate.length,
                        suggester_.PriorOf(candidate.number, suggester_.numbering_.IsKnown()));
  }
  void TakeFrom(unsigned edits) { fewestEdits_ = edits; }

private:
  RankedSuggester& suggester_;
  unsigned fewestEdits_ = 0;
};

RankedSuggester::RankedSuggester(const MainDictionary& dictionary)
    : dictionary_(dictionary), imageStamp_(dictionary.ImageStamp()), weights_(kWeights),
      walk_(dictionary, &numbering_), distance_(DefaultErrorModel()) {}

std::unique_ptr<RankedSuggester> RankedSuggester::Create(const MainDictionary& dictionary) {
  std::unique_ptr<RankedSuggester> suggester(new (std::nothrow) RankedSuggester(dictionary));
  if (!suggester)
    return nullptr;
  try {
    // A damaged tree has no numbers; its words are then ranked without a prior.
    if (suggester->numbering_.Build(dictionary))
      suggester->commonnessStatus_ =
          suggester->commonness_.Load(dictionary.path, dictionary.Image(), suggester->numbering_.WordCount());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return suggester;
}

float RankedSuggester::PriorOf(std::uint32_t wordNumber, bool numbered) const {
  if (!numbered || !commonness_.IsLoaded())
    return weights_.priorWithoutTable;
  return weights_.prior[std::min(commonness_.Level(wordNumber), 10u)];
}

float RankedSuggester::Threshold() const {
  return keptCount_ < wanted_ ? WeightedDistance::kUnreachable : kept_[keptCount_ - 1].score;
}

void RankedSuggester::Consider(const unsigned char* stored, std::size_t length, float prior,
                               float costLimit) {
  if (length == 0 || length > WeightedDistance::kMaxLength)
    return;
  const int storedClass = MainDictionary::FoldWord(stored, scratch_);
  if (IsBlockedWord(scratch_))
    return;
  // Capitals the typed word does not have cost a little: "Tuesday" for "tuesdey" is likely,
  // "Paris" for "pariss" less so than "parish".
  if (CompareCaseBlind(scratch_, folded_) != 0 && !CapitalsAllowed(storedClass, caseClass_))
    prior += weights_.unjustifiedCapitals;
  const float limit = std::min(costLimit, (Threshold() - prior) / weights_.editWeight);
  if (limit < 0.0f)
    return;
  const float cost = distance_.Measure(scratch_, length, limit);
  if (cost > limit)
    return;
  unsigned char text[kTextRoom];
  std::memcpy(text, stored, length + 1);
  Capitalize(text, caseClass_ | storedClass);
  if (hadPeriod_ && text[length - 1] != '.') {
    text[length] = '.';
    text[length + 1] = 0;
  }
  Keep(text, weights_.editWeight * cost + prior);
}

void RankedSuggester::Keep(const unsigned char* text, float score) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
  // One entry per text: the better score stands.
  for (std::size_t k = 0; k < keptCount_; ++k) {
    if (kept_[k].length != length || std::memcmp(kept_[k].text, text, length) != 0)
      continue;
    if (kept_[k].score <= score)
      return;
    std::memmove(kept_ + k, kept_ + k + 1, (keptCount_ - k - 1) * sizeof(Kept));
    --keptCount_;
    break;
  }
  if (keptCount_ == wanted_ && score >= kept_[keptCount_ - 1].score)
    return;
  std::size_t at = keptCount_ < wanted_ ? keptCount_ : keptCount_ - 1;
  // Equal scores keep the order they came in.
  while (at > 0 && kept_[at - 1].score > score) {
    kept_[at] = kept_[at - 1];
    --at;
  }
  kept_[at].score = score;
  kept_[at].length = length;
  std::memcpy(kept_[at].text, text, length + 1);
  keptCount_ = std::min(keptCount_ + 1, wanted_);
}

void RankedSuggester::ConsiderWordList(const WordList* list) {
  if (list == nullptr)
    return;
  for (std::uint32_t i = 0; i < list->Count(); ++i) {
    const unsigned char* entry = list->Entry(i);
    const std::size_t length = BoundedLength(entry, WeightedDistance::kMaxLength);
    // Nothing three letters longer or shorter than the typed word is near enough.
    if (length + 3 >= length_ && length <= length_ + 3)
      Consider(entry, length, weights_.userWordPrior, listCostLimit_);
  }
}

void RankedSuggester::ConsiderSplits() {
  unsigned char first[kTextRoom];
  for (std::size_t at = 1; at < length_; ++at) {
    std::memcpy(first, folded_, at);
    first[at] = 0;
    const unsigned char* second = folded_ + at;
    if (!dictionary_.Lookup(first) || !dictionary_.Lookup(second))
      continue;
    float prior = 0.0f;
    for (const unsigned char* part : {static_cast<const unsigned char*>(first), second}) {
      const std::size_t length = std::strlen(reinterpret_cast<const char*>(part));
      ExactWord exact(part, length);
      walk_.Run(part, WalkBudget{0, 0, 4000}, exact);
      prior += PriorOf(exact.number, exact.found && numbering_.IsKnown());
    }
    const float score = weights_.editWeight * weights_.splitCost + weights_.splitPriorWeight * prior;
    if (score >= Threshold())
      continue;
    unsigned char text[kTextRoom + 1];
    std::memcpy(text, folded_, at);
    text[at] = ' ';
    std::memcpy(text + at + 1, folded_ + at, length_ - at + 1);
    Capitalize(text, caseClass_);
    Keep(text, score);
  }
}

int RankedSuggester::Suggest(const SpellEngine& engine, const unsigned char* typed, std::span<char> out,
                             int maxCount) {
  keptCount_ = 0;
  wanted_ = static_cast<std::size_t>(std::clamp(maxCount, 0, static_cast<int>(kMaxKept)));
  length_ = typed != nullptr ? BoundedLength(typed, SpellEngine::kMaxSuggestLength) : 0;
  if (wanted_ == 0 || length_ == 0 || length_ > SpellEngine::kMaxSuggestLength)
    return 0;
  caseClass_ = MainDictionary::FoldWord(typed, folded_);
  hadPeriod_ = length_ > 1 && folded_[length_ - 1] == '.';
  if (hadPeriod_)
    folded_[--length_] = 0;
  if (!distance_.Prepare(folded_, length_))
    return 0;

  // Longer words have room for more mistakes; a walk that grows too large is run again with a
  // smaller budget, so that no word is slow.
  Collector collector(*this);
  const std::uint32_t ruleLetters = distance_.RuleFirstLetters();
  auto walk = [&](unsigned edits, bool wideOnly) {
    const std::size_t rows = wideOnly ? weights_.widerWalkRows : kMaxRows;
    const std::size_t beginning = wideOnly ? weights_.widerWalkBeginning : 0;
    return walk_.Run(folded_, WalkBudget{edits, std::min(edits, 1u), rows, ruleLetters, wideOnly, beginning},
                     collector);
  };
  // A walk that grows too large is run again with a smaller budget, so that no word is slow.
  unsigned edits = 2;
  while (!walk(edits, false) && edits > 1) {
    keptCount_ = 0;
    --edits;
  }
  // A long word may hide a third mistake, but the wider walk costs three times the rows: it
  // runs only when two edits found nothing likely enough, and only in the branch of the typed
  // first letter (the others keep one edit; those the rules lead to gain nothing measurable
  // from a third). Cut short, it adds what it found before the cap.
  if (edits == 2 && length_ >= 8 &&
      (keptCount_ < weights_.fewCandidates || kept_[0].score > weights_.sureScore)) {
    edits = 3;
    collector.TakeFrom(edits);
    walk(edits, true);
  }
  // The walk keeps to its budget in edits; the lists' words keep to as many of the dearest
  // single edits.
  listCostLimit_ = static_cast<float>(edits) * DefaultErrorModel().costs.substitution;
  ConsiderWordList(engine.userDictionary.get());
  ConsiderWordList(engine.skipList.get());
  ConsiderSplits();

  int count = 0;
  std::size_t used = 0;
  for (std::size_t k = 0; k < keptCount_; ++k) {
    const std::size_t size = kept_[k].length + 1;
    if (used + size > out.size())
      break;
    std::memcpy(out.data() + used, kept_[k].text, size);
    used += size;
    ++count;
  }
  return count;
}

} // namespace verbalyn
