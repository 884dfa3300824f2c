// SCOWL word lists as the measure of how common a dictionary's words are: each list's extension
// is its size (english-words.35 holds the words of size 35), and a word's level is that of the
// smallest size that lists it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/main_dictionary.h"

namespace verbalyn::tools {

class CommonnessLists {
public:
  // The level the list at `path` gives its words, from its extension; 0, with `error` set, when
  // the extension is none of the ten SCOWL sizes.
  static unsigned LevelOfList(const std::string& path, std::string& error);

  // Adds the words of the UTF-8 list at `path` at `level`; words ISO 8859-1 cannot hold are
  // left out, as no dictionary holds them. False with `error` set when it cannot be read.
  [[nodiscard]] bool Add(const std::string& path, unsigned level, std::string& error);

  // The level of a stored word: the smallest of the lists that hold it as it is, else of those
  // that hold it in another letter case; 0 when none does.
  unsigned LevelOf(const std::string& word) const;

  // The level of every word of `dictionary`, in word-number order. False when the walk finds
  // the dictionary damaged.
  [[nodiscard]] bool LevelsOf(const MainDictionary& dictionary, std::vector<std::uint8_t>& levels) const;

private:
  static void Keep(std::unordered_map<std::string, std::uint8_t>& into, const std::string& word,
                   unsigned level);

  std::unordered_map<std::string, std::uint8_t> exact_;
  std::unordered_map<std::string, std::uint8_t> folded_; // keyed by the lower-case form
};

} // namespace verbalyn::tools
