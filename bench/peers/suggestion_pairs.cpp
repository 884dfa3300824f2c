/*
 * Turns lines of a word list into pairs and assigns each pair to a half by hashing.
 * ReadCodespellPairs puts every line through the text checks first and asks the judge about those
 * that pass, so the dictionary sees plain words alone. HalfOf reads nothing but the misspelling's
 * bytes, so the split needs no stored state.
 */
#include "bench/peers/suggestion_pairs.h"

#include <algorithm>

namespace verbalyn::bench {

namespace {

bool IsLetter(char c, bool upperAllowed) {
  return (c >= 'a' && c <= 'z') || (upperAllowed && c >= 'A' && c <= 'Z');
}

// Letters, with apostrophes only between them ("doesn't", not "arent'").
bool IsWord(std::string_view text, bool upperAllowed) {
  if (text.empty() || !IsLetter(text.front(), upperAllowed) || !IsLetter(text.back(), upperAllowed))
    return false;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return c == '\'' || IsLetter(c, upperAllowed); });
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  // Blank text becomes an empty view, which IsWord refuses.
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::uint32_t Fnv1a32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or more could sign-extend and change the upper bits of the
    // hash, moving pairs between halves.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

Half HalfOf(const SuggestionPair& pair) {
  return Fnv1a32(pair.typed) % 2 == 0 ? Half::Development : Half::Test;
}

std::vector<SuggestionPair> ReadCodespellPairs(std::istream& lines,
                                               const std::function<Verdict(const std::string&)>& judge) {
  std::vector<SuggestionPair> pairs;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find("->");
    if (arrow == std::string::npos)
      continue;
    // This view points into line, which the next getline overwrites, so the pair stores copies.
    const std::string_view typed = Trimmed(std::string_view(line).substr(0, arrow));
    if (!IsWord(typed, false))
      continue;
    // A trailing comma or a second entry means codespell itself cannot tell which is meant.
    const std::string_view corrections = std::string_view(line).substr(arrow + 2);
    if (corrections.find(',') != std::string_view::npos)
      continue;
    const std::string_view correction = Trimmed(corrections);
    if (!IsWord(correction, true))
      continue;
    SuggestionPair pair{std::string(typed), std::string(correction)};
    // The correction is judged only once the misspelling has been rejected.
    if (judge(pair.typed) == Verdict::Rejected && judge(pair.correction) == Verdict::Accepted)
      pairs.push_back(std::move(pair));
  }
  return pairs;
}

} // namespace verbalyn::bench
