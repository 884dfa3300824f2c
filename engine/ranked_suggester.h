// The ranked suggester: the dictionary's words within a few edits of the typed word, found by
// one walk of the letter tree, scored by the error model and by how common each word is, best
// first. A second suggester beside the generator, which it leaves untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/candidate_walk.h"
#include "engine/commonness_file.h"
#include "engine/error_model.h"
#include "engine/main_dictionary.h"
#include "engine/word_list.h"
#include "engine/word_numbering.h"

namespace verbalyn {

class SpellEngine;

// How a ranked suggestion is scored: lower is better.
struct RankingWeights {
  float editWeight;               // K: what one unit of error-model cost weighs against the prior
  float prior[11];                // by commonness level; [0] for words no list names
  float userWordPrior;            // words of the user dictionary and the skip list
  float priorWithoutTable;        // every word, when the dictionary has no commonness table
  float splitCost;                // the space that splits a word in two, in error-model units
  float splitPriorWeight;         // how much the two halves' priors count: rare halves rarely fit
  float unjustifiedCapitals;      // a stored capital the typed word does not have
  float sureScore;                // a best score this low within two edits needs no third,
  std::size_t fewCandidates;      // unless they found fewer words than this
  std::size_t widerWalkRows;      // where the third edit's walk stops
  std::size_t widerWalkBeginning; // letters it keeps as typed (1: only the typed first letter's branch)
};

const RankingWeights& DefaultRankingWeights();

class RankedSuggester {
public:
  static constexpr std::size_t kMaxKept = SC_MAX_RANKED_SUGGESTIONS;
  // Rows a walk may take before it is run again with a smaller budget.
  static constexpr std::size_t kMaxRows = 12000;
  // A suggestion's room: the longest candidate, a period, the NUL.
  static constexpr std::size_t kTextRoom = WeightedDistance::kMaxLength + 2;

  // Counts the words of the dictionary and reads its commonness table, when it has one. Null
  // when memory runs out.
  static std::unique_ptr<RankedSuggester> Create(const MainDictionary& dictionary);

  bool IsFor(const MainDictionary& dictionary) const {
    return &dictionary == &dictionary_ && dictionary.ImageStamp() == imageStamp_;
  }
  CommonnessTable::Status CommonnessStatus() const { return commonnessStatus_; }

  // Up to `maxCount` suggestions for `typed` (at most 25 characters), best first, each
  // NUL-terminated, into `out`; answers how many fit. No allocation.
  int Suggest(const SpellEngine& engine, const unsigned char* typed, std::span<char> out, int maxCount);

private:
  struct Kept {
    float score;
    std::size_t length;
    unsigned char text[kTextRoom];
  };
  class Collector;

  explicit RankedSuggester(const MainDictionary& dictionary);
  // Scores one candidate, stored as `stored`, and keeps it when it ranks.
  void Consider(const unsigned char* stored, std::size_t length, float prior,
                float costLimit = WeightedDistance::kUnreachable);
  void Keep(const unsigned char* text, float score);
  void ConsiderWordList(const WordList* list);
  void ConsiderSplits();
  float PriorOf(std::uint32_t wordNumber, bool numbered) const;
  // The score a new candidate must beat to be kept.
  float Threshold() const;

  const MainDictionary& dictionary_;
  std::uint64_t imageStamp_;
  const RankingWeights& weights_;
  WordNumbering numbering_;
  CommonnessTable commonness_;
  CommonnessTable::Status commonnessStatus_ = CommonnessTable::Status::Missing;
  CandidateWalk walk_;
  WeightedDistance distance_;

  // The word in hand.
  unsigned char folded_[kTextRoom] = {};
  std::size_t length_ = 0;
  int caseClass_ = 0;
  bool hadPeriod_ = false;
  Kept kept_[kMaxKept] = {};
  std::size_t keptCount_ = 0;
  std::size_t wanted_ = 0;
  float listCostLimit_ = 0.0f;
  unsigned char scratch_[kTextRoom] = {};
};

} // namespace verbalyn
