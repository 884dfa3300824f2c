// Sorted, front-coded runs of words and their merge.
#include "engine/sorted_word_runs.h"

#include <algorithm>
#include <memory>

namespace verbalyn {

namespace {

// Words collect in a batch, which Pack sorts, strips of duplicates and front-codes into one run.
// Reading decodes the runs side by side and merges them through a heap that holds the next word of
// each. The readers refer to the stored runs, so the SortedWordRuns must outlive them.
constexpr std::size_t kLongestKept = 255;

struct Merge {
  struct Head {
    std::string word;
    WordSource source;
  };
  std::vector<Head> heads;
  std::vector<std::size_t> heap; // indices of heads with a word, smallest on top
  std::string last;
  bool started = false;

  // The standard heap functions put the greatest element on top; comparing with > turns that
  // round, so the smallest word comes off first.
  bool Later(std::size_t a, std::size_t b) const { return heads[a].word > heads[b].word; }
  void Push(std::size_t i) {
    heap.push_back(i);
    std::push_heap(heap.begin(), heap.end(), [this](std::size_t a, std::size_t b) { return Later(a, b); });
  }
  bool Next(std::string& out) {
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), [this](std::size_t a, std::size_t b) { return Later(a, b); });
      const std::size_t i = heap.back();
      heap.pop_back();
      out.swap(heads[i].word);
      if (heads[i].source(heads[i].word))
        Push(i);
      // Equal words from different sources leave the heap one after another, so comparing with the
      // last word is enough. Without `started`, an empty first word would pass for a duplicate of
      // the initial `last`.
      if (started && out == last)
        continue;
      last = out;
      started = true;
      return true;
    }
    return false;
  }
};

} // namespace

WordSource MergeAscending(std::vector<WordSource> sources) {
  auto merge = std::make_shared<Merge>();
  merge->heads.reserve(sources.size());
  for (WordSource& source : sources) {
    merge->heads.push_back({std::string(), std::move(source)});
    if (merge->heads.back().source(merge->heads.back().word))
      merge->Push(merge->heads.size() - 1);
  }
  // Copies of the returned source share one Merge, so they draw from the same stream.
  return [merge](std::string& word) { return merge->Next(word); };
}

WordSource WordsOf(const std::vector<std::string>& words) {
  return [&words, at = std::size_t{0}](std::string& word) mutable {
    if (at == words.size())
      return false;
    word = words[at++];
    return true;
  };
}

void SortedWordRuns::Add(std::string_view word) {
  // Pack stores each length in one byte, which holds at most 255.
  if (word.size() > kLongestKept)
    return;
  batch_.emplace_back(word);
  if (batch_.size() >= batchWords_)
    Pack();
}

void SortedWordRuns::Pack() {
  std::sort(batch_.begin(), batch_.end());
  batch_.erase(std::unique(batch_.begin(), batch_.end()), batch_.end());
  std::string run;
  std::string_view previous;
  for (const std::string& word : batch_) {
    const std::size_t limit = std::min(previous.size(), word.size());
    std::size_t shared = 0;
    // After "walked", "walking" shares 4 letters and is stored as 4, 3, "ing".
    while (shared < limit && previous[shared] == word[shared])
      ++shared;
    run.push_back(static_cast<char>(shared));
    run.push_back(static_cast<char>(word.size() - shared));
    run.append(word, shared);
    previous = word;
  }
  // Swapping with an empty vector gives the batch's storage back, which clear() would not.
  std::vector<std::string>().swap(batch_);
  if (!run.empty())
    runs_.push_back(std::move(run));
}

WordSource SortedWordRuns::Words() {
  // This must come before the readers take references, since adding a run can move the others.
  if (!batch_.empty())
    Pack();
  std::vector<WordSource> sources;
  for (const std::string& run : runs_) {
    sources.push_back([&run, at = std::size_t{0}, current = std::string()](std::string& word) mutable {
      if (at >= run.size())
        return false;
      // Where char is signed, a length above 127 would otherwise read as negative.
      const auto shared = static_cast<unsigned char>(run[at]);
      const auto rest = static_cast<unsigned char>(run[at + 1]);
      current.resize(shared);
      current.append(run, at + 2, rest);
      at += 2 + rest;
      word = current;
      return true;
    });
  }
  return MergeAscending(std::move(sources));
}

std::vector<std::string> SortedWordRuns::ToVector() {
  std::vector<std::string> words;
  const WordSource source = Words();
  for (std::string word; source(word);)
    words.push_back(word);
  return words;
}

} // namespace verbalyn
