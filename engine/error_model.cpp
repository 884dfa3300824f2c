// The weights of the error model, and the weighted distance that reads them.
#include "engine/error_model.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace verbalyn {

namespace {

// The whole model. The edit costs started from a study of typing errors and were tuned on the
// development half of bench/peers' misspelling pairs.
constexpr SubstringRule kRules[] = {
    // Sounds written another way.
    {"f", "ph", 0.6f},
    {"ph", "f", 0.65f},
    {"shun", "tion", 0.6f},
    {"sion", "tion", 0.6f},
    {"tion", "sion", 0.6f},
    {"cion", "tion", 0.6f},
    {"shun", "sion", 0.65f},
    {"k", "ck", 0.5f},
    {"ck", "k", 0.6f},
    {"c", "ck", 0.6f},
    {"kw", "qu", 0.65f},
    {"ks", "x", 0.65f},
    {"x", "cks", 0.7f},
    {"s", "sc", 0.6f},
    {"ch", "tch", 0.6f},
    {"g", "dg", 0.65f},
    {"j", "dg", 0.7f},
    {"ite", "ight", 0.7f},
    {"ite$", "ight$", 0.7f},
    {"uf", "ough", 0.75f},
    {"f", "gh", 0.8f},
    {"w", "wh", 0.55f},
    {"^n", "^kn", 0.6f},
    {"^r", "^wr", 0.6f},
    {"m$", "mb$", 0.65f},
    {"^n", "^gn", 0.7f},
    {"sh", "ti", 0.8f},
    {"sh", "ci", 0.8f},
    {"shal", "tial", 0.7f},
    {"shal", "cial", 0.7f},
    {"tial", "cial", 0.6f},
    {"cial", "tial", 0.6f},
    {"se", "ce", 0.6f},
    {"ce", "se", 0.6f},
    {"ize", "ise", 0.5f},
    {"ise", "ize", 0.5f},
    // Endings that sound alike.
    {"ance", "ence", 0.55f},
    {"ence", "ance", 0.55f},
    {"ant", "ent", 0.6f},
    {"ent", "ant", 0.6f},
    {"ancy", "ency", 0.55f},
    {"ency", "ancy", 0.55f},
    {"able", "ible", 0.55f},
    {"ible", "able", 0.55f},
    {"ary", "ery", 0.6f},
    {"ery", "ary", 0.6f},
    {"er$", "or$", 0.7f},
    {"or$", "er$", 0.7f},
    {"er$", "re$", 0.6f},
    {"re$", "er$", 0.6f},
    {"or", "our", 0.6f},
    {"ly$", "ally$", 0.6f},
    {"us$", "ous$", 0.65f},
    {"ious", "eous", 0.65f},
    {"eous", "ious", 0.65f},
    // Vowel pairs.
    {"ie", "ei", 0.5f},
    {"ei", "ie", 0.5f},
    {"e", "ea", 0.65f},
    {"ee", "ea", 0.6f},
    {"ea", "ee", 0.6f},
    {"u", "oo", 0.7f},
    {"o", "au", 0.7f},
    {"y", "ie", 0.7f},
    // The sharp s written as the keyboard without it allows.
    {"ss", "\xDF", 0.45f},
    {"s", "\xDF", 0.6f},
    // Left out and added letters that are easy to miss.
    {"$", "e$", 0.55f},
    {"e$", "$", 0.6f},
    {"", "'", 0.4f},
};

constexpr ErrorModel kModel = {
    {
        0.48f,  // missing
        0.34f,  // missingDoubled
        0.64f,  // missingVowel
        0.9f,   // extra
        0.36f,  // extraDoubled
        1.17f,  // substitution
        0.875f, // vowelForVowel
        1.03f,  // keyboardNeighbour
        0.68f,  // sameSound
        0.55f,  // transposition
        0.9f,   // swapAcrossOne
        0.9f,   // movedLetter
        0.24f,  // firstLetter
    },
    kRules,
    sizeof kRules / sizeof kRules[0],
};

bool IsVowel(unsigned char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Letter pairs that stand for one sound.
constexpr const char* kSameSound[] = {"ck", "cs", "sz", "kq", "gj", "fv", "iy", "dt"};

constexpr std::array<std::array<bool, 26>, 26> BuildNeighbours() {
  constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  std::array<std::array<bool, 26>, 26> near{};
  auto link = [&near](char a, char b) {
    near[a - 'a'][b - 'a'] = true;
    near[b - 'a'][a - 'a'] = true;
  };
  for (int r = 0; r < 3; ++r) {
    const int length = static_cast<int>(std::char_traits<char>::length(rows[r]));
    for (int c = 0; c < length; ++c) {
      if (c + 1 < length)
        link(rows[r][c], rows[r][c + 1]);
      if (r + 1 < 3) {
        // Each row sits half a key to the right of the one above it.
        const int below = static_cast<int>(std::char_traits<char>::length(rows[r + 1]));
        for (int d = c - 1; d <= c; ++d) {
          if (d >= 0 && d < below)
            link(rows[r][c], rows[r + 1][d]);
        }
      }
    }
  }
  return near;
}

constexpr auto kNeighbours = BuildNeighbours();

bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

bool SoundAlike(unsigned char a, unsigned char b) {
  for (const char* pair : kSameSound) {
    if ((a == pair[0] && b == pair[1]) || (a == pair[1] && b == pair[0]))
      return true;
  }
  return false;
}

using RuleSide = WeightedDistance::RuleSide;

RuleSide Side(const char* text) {
  RuleSide side{reinterpret_cast<const unsigned char*>(text), std::strlen(text), false, false};
  if (side.length > 0 && side.text[0] == '^') {
    side.atStart = true;
    ++side.text;
    --side.length;
  }
  if (side.length > 0 && side.text[side.length - 1] == '$') {
    side.atEnd = true;
    --side.length;
  }
  return side;
}

// Whether `side` ends at position `end` (1-based, inclusive) of word[1..length].
bool EndsAt(const RuleSide& side, const unsigned char* word, std::size_t length, std::size_t end) {
  if (side.length > end || (side.atEnd && end != length) || (side.atStart && end != side.length))
    return false;
  // Sides are a few letters: compared from the last, which tells most apart.
  for (std::size_t k = 0; k < side.length; ++k) {
    if (word[end - k] != side.text[side.length - 1 - k])
      return false;
  }
  return true;
}

} // namespace

const ErrorModel& DefaultErrorModel() { return kModel; }

WeightedDistance::WeightedDistance(const ErrorModel& model) : model_(model) {
  ruleCount_ = std::min(model.ruleCount, kMaxRules);
  for (std::size_t r = 0; r < ruleCount_; ++r)
    rules_[r] = {Side(model.rules[r].typed), Side(model.rules[r].meant), model.rules[r].cost};
  for (unsigned char a = 'a'; a <= 'z'; ++a) {
    for (unsigned char b = 'a'; b <= 'z'; ++b)
      letterCosts_[a - 'a'][b - 'a'] = SubstituteAny(a, b);
  }
}

float WeightedDistance::Substitute(unsigned char meant, unsigned char typed) const {
  if (IsLower(meant) && IsLower(typed))
    return letterCosts_[meant - 'a'][typed - 'a'];
  return SubstituteAny(meant, typed);
}

float WeightedDistance::SubstituteAny(unsigned char meant, unsigned char typed) const {
  const EditCosts& c = model_.costs;
  float cost = c.substitution;
  if (IsVowel(meant) && IsVowel(typed))
    cost = std::min(cost, c.vowelForVowel);
  if (IsLower(meant) && IsLower(typed) && kNeighbours[meant - 'a'][typed - 'a'])
    cost = std::min(cost, c.keyboardNeighbour);
  if (SoundAlike(meant, typed))
    cost = std::min(cost, c.sameSound);
  return cost;
}

bool WeightedDistance::Prepare(const unsigned char* typed, std::size_t length) {
  length_ = 0;
  if (length == 0 || length > kMaxLength)
    return false;
  std::memcpy(typed_ + 1, typed, length);
  typed_[length + 1] = 0;
  length_ = length;
  for (std::size_t j = 0; j <= length; ++j) {
    ruleCountAt_[j] = 0;
    for (std::size_t r = 0; r < ruleCount_ && ruleCountAt_[j] < kMaxRulesAt; ++r) {
      if (EndsAt(rules_[r].typed, typed_, length, j))
        rulesAt_[j][ruleCountAt_[j]++] = static_cast<std::uint8_t>(r);
    }
  }
  return true;
}

std::uint32_t WeightedDistance::RuleFirstLetters() const {
  std::uint32_t letters = 0;
  for (std::size_t j = 0; j <= length_; ++j) {
    for (unsigned k = 0; k < ruleCountAt_[j]; ++k) {
      const PreparedRule& rule = rules_[rulesAt_[j][k]];
      const unsigned char first = rule.meant.length > 0 ? rule.meant.text[0] : 0;
      // Only a rule that takes the typed word's beginning can change its first letter.
      if (rule.typed.length == j && rule.typed.length > 0 && IsLower(first))
        letters |= 1u << (first - 'a');
    }
  }
  return letters;
}

float WeightedDistance::Measure(const unsigned char* meant, std::size_t m, float limit) {
  if (m == 0 || m > kMaxLength || length_ == 0)
    return kUnreachable;
  const EditCosts& c = model_.costs;
  const std::size_t n = length_;
  const unsigned char* t = typed_;
  unsigned char d[kMaxLength + 2];
  std::memcpy(d + 1, meant, m);
  d[0] = d[m + 1] = 0;

  // The cost of an edit that leaves cell (i, j): dearer at the start of both words.
  auto from = [&](std::size_t i, std::size_t j) {
    return cost_[i][j] + (i == 0 && j == 0 ? c.firstLetter : 0.0f);
  };
  auto missing = [&](std::size_t i) {
    if (d[i] == d[i - 1] || d[i] == d[i + 1])
      return c.missingDoubled;
    return IsVowel(d[i]) ? std::min(c.missing, c.missingVowel) : c.missing;
  };
  auto extra = [&](std::size_t j) { return t[j] == t[j - 1] || t[j] == t[j + 1] ? c.extraDoubled : c.extra; };

  cost_[0][0] = 0.0f;
  for (std::size_t j = 1; j <= n; ++j)
    cost_[0][j] = from(0, j - 1) + extra(j);
  for (std::size_t i = 1; i <= m; ++i) {
    float least = cost_[i][0] = from(i - 1, 0) + missing(i);
    for (std::size_t j = 1; j <= n; ++j) {
      float best = d[i] == t[j] ? cost_[i - 1][j - 1] : from(i - 1, j - 1) + Substitute(d[i], t[j]);
      best = std::min(best, from(i - 1, j) + missing(i));
      best = std::min(best, from(i, j - 1) + extra(j));
      if (i > 1 && j > 1 && d[i] == t[j - 1] && d[i - 1] == t[j] && d[i] != d[i - 1])
        best = std::min(best, from(i - 2, j - 2) + c.transposition);
      if (i > 2 && j > 2 && d[i - 1] == t[j - 1]) {
        if (d[i] == t[j - 2] && d[i - 2] == t[j] && d[i] != d[i - 2])
          best = std::min(best, from(i - 3, j - 3) + c.swapAcrossOne);
      }
      if (i > 2 && j > 2) {
        // "cht" typed "tch" or "htc": one letter moved over two.
        if ((t[j - 2] == d[i] && t[j - 1] == d[i - 2] && t[j] == d[i - 1]) ||
            (t[j - 2] == d[i - 1] && t[j - 1] == d[i] && t[j] == d[i - 2]))
          best = std::min(best, from(i - 3, j - 3) + c.movedLetter);
      }
      cost_[i][j] = best;
    }
    // Rules whose typed side ends at j and whose meant side ends at i.
    for (std::size_t j = 0; j <= n; ++j) {
      for (unsigned k = 0; k < ruleCountAt_[j]; ++k) {
        const WeightedDistance::PreparedRule& rule = rules_[rulesAt_[j][k]];
        if (!EndsAt(rule.meant, d, m, i))
          continue;
        const float via = from(i - rule.meant.length, j - rule.typed.length) + rule.cost;
        if (via < cost_[i][j]) {
          cost_[i][j] = via;
          // Later cells of this row build on the cheaper one.
          for (std::size_t k2 = j + 1; k2 <= n; ++k2)
            cost_[i][k2] = std::min(cost_[i][k2], from(i, k2 - 1) + extra(k2));
        }
      }
      least = std::min(least, cost_[i][j]);
    }
    if (least > limit)
      return least;
  }
  return cost_[m][n];
}

} // namespace verbalyn
