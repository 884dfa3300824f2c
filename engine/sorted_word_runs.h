// Large word lists for the dictionary compiler, kept sorted and front-coded in runs so that
// millions of expanded forms fit in little memory, and read back as one ascending stream.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace verbalyn {

// Words one at a time: sets `word` and answers true, or answers false when there are no more.
using WordSource = std::function<bool(std::string& word)>;

// The words of `sources`, each ascending in byte order, as one ascending stream without
// duplicates.
WordSource MergeAscending(std::vector<WordSource> sources);

// A word source over a vector, which must outlive it.
WordSource WordsOf(const std::vector<std::string>& words);

class SortedWordRuns {
public:
  // Words are sorted in batches of this many before they are packed into a run.
  explicit SortedWordRuns(std::size_t batchWords = std::size_t{1} << 20) : batchWords_(batchWords) {}

  // Words longer than 255 bytes are not kept.
  void Add(std::string_view word);
  // Every word added, ascending and without duplicates. Each source reads on its own; Add may
  // not be called while one is in use.
  WordSource Words();
  std::vector<std::string> ToVector();

private:
  void Pack();

  std::size_t batchWords_;
  std::vector<std::string> batch_;
  // Each run: for each word the length it shares with the word before, the length of the
  // rest, and the rest.
  std::vector<std::string> runs_;
};

} // namespace verbalyn
