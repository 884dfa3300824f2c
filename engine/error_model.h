// How likely a typist is to make each edit: the weighted cost of turning the word they meant
// into the word they typed. The weights are data, kept in one table in error_model.cpp; the
// distance below only reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace verbalyn {

// Costs of single edits, in the typist's direction: "missing" is a letter of the meant word
// that the typed word lacks, "extra" a typed letter the meant word lacks.
struct EditCosts {
  float missing;
  float missingDoubled; // one letter of a doubled pair left out
  float missingVowel;
  float extra;
  float extraDoubled; // a single letter typed twice
  float substitution;
  float vowelForVowel;
  float keyboardNeighbour; // QWERTY, diagonals included
  float sameSound;         // c/k, s/z, ...
  float transposition;
  float swapAcrossOne; // two letters swapped over the one between them ("devired")
  float movedLetter;   // a letter typed two places early or late ("yatch")
  float firstLetter;   // added to an edit at the start of both words
};

// A substring the typist writes in place of another ("f" for "ph"). A leading '^' or trailing
// '$' ties a side to the start or the end of its word.
struct SubstringRule {
  const char* typed;
  const char* meant;
  float cost;
};

struct ErrorModel {
  EditCosts costs;
  const SubstringRule* rules;
  std::size_t ruleCount;
};

// The weights the ranked suggester uses.
const ErrorModel& DefaultErrorModel();

// The weighted distance from a meant word to a typed one, both folded. Prepared once per typed
// word (the rules that can apply at each of its positions), then measured against each
// candidate. Fixed work area, no allocation.
class WeightedDistance {
public:
  static constexpr std::size_t kMaxLength = 32;
  static constexpr float kUnreachable = 1e9f;

  explicit WeightedDistance(const ErrorModel& model);

  // False when the typed word is empty or longer than kMaxLength.
  bool Prepare(const unsigned char* typed, std::size_t length);
  // The cheapest edits from `meant` to the prepared word; kUnreachable when `meant` is empty or
  // longer than kMaxLength. Stops early with a value above `limit` once no path can stay under it.
  float Measure(const unsigned char* meant, std::size_t length, float limit = kUnreachable);
  // The first letters, a to z as bits from bit 0, that rules applying at the start of the
  // prepared word give the meant word ("ph" for a typed "f...").
  std::uint32_t RuleFirstLetters() const;

  // One side of a rule, its anchors taken off.
  struct RuleSide {
    const unsigned char* text;
    std::size_t length;
    bool atStart;
    bool atEnd;
  };
  struct PreparedRule {
    RuleSide typed;
    RuleSide meant;
    float cost;
  };

private:
  static constexpr std::size_t kMaxRulesAt = 12;
  static constexpr std::size_t kMaxRules = 128;

  float Substitute(unsigned char meant, unsigned char typed) const;
  float SubstituteAny(unsigned char meant, unsigned char typed) const;

  const ErrorModel& model_;
  PreparedRule rules_[kMaxRules] = {};
  std::size_t ruleCount_ = 0;
  unsigned char typed_[kMaxLength + 2] = {}; // from index 1
  std::size_t length_ = 0;
  // Rules whose typed side ends at typed position j (1-based; 0 for an empty side at the start).
  std::uint8_t rulesAt_[kMaxLength + 1][kMaxRulesAt] = {};
  std::uint8_t ruleCountAt_[kMaxLength + 1] = {};
  float cost_[kMaxLength + 1][kMaxLength + 1] = {};
  float letterCosts_[26][26] = {}; // Substitute for a to z, worked out once
};

} // namespace verbalyn
