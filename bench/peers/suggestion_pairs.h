// Misspellings with their one correction, from codespell's dictionary, and the fixed split of
// them into a development half (for tuning) and a test half (for judging).
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::bench {

struct SuggestionPair {
  std::string typed;      // the misspelling
  std::string correction; // what the writer meant
};

enum class Half { Development, Test };

std::uint32_t Fnv1a32(std::string_view text);

// Even hashes of the misspelling go to the development half, odd ones to the test half, so a
// pair stays in its half whatever else the list holds.
Half HalfOf(const SuggestionPair& pair);

// What the dictionary under test makes of one word.
enum class Verdict { Accepted, Rejected, Other };

// The pairs of codespell's "misspelling->correction[, other]" lines whose misspelling is one
// lower-case word and whose correction is exactly one word (letters, apostrophes only inside),
// kept when `judge` rejects the misspelling and accepts the correction. In the file's order.
std::vector<SuggestionPair> ReadCodespellPairs(std::istream& lines,
                                               const std::function<Verdict(const std::string&)>& judge);

} // namespace verbalyn::bench
