// Levels from SCOWL lists, matched against the words a dictionary stores.
#include "tools/verbalyn/commonness_lists.h"

#include <charconv>

#include "engine/commonness_file.h"
#include "engine/dictionary_walker.h"
#include "tools/verbalyn/word_list_file.h"

namespace verbalyn::tools {

namespace {

// Collects the words of size-named lists with their levels and answers which level a dictionary's
// words have. Add enters each word into two maps, by its own spelling and by its folded form, and
// Keep holds the smallest level in both, so lists may be added in any order. LevelOf tries the
// spelling before the folded form. LevelsOf needs the lists added beforehand and asks LevelOf for
// each word of the walk.
std::string Folded(const std::string& word) {
  std::string folded(word.size() + 1, '\0');
  MainDictionary::FoldWord(reinterpret_cast<const unsigned char*>(word.c_str()),
                           reinterpret_cast<unsigned char*>(folded.data()));
  folded.pop_back();
  return folded;
}

} // namespace

unsigned CommonnessLists::LevelOfList(const std::string& path, std::string& error) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  unsigned size = 0;
  // A dot in a directory name is no extension: `lists.35/words` keeps size 0.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const char* begin = path.data() + dot + 1;
    const char* end = path.data() + path.size();
    const auto [stop, ec] = std::from_chars(begin, end, size);
    // `words.35x` parses as 35 but stops before the x, so it counts as no size.
    if (ec != std::errc() || stop != end)
      size = 0;
  }
  const unsigned level = CommonnessLevelOfSize(size);
  if (level == 0) {
    error = "'" + path + "': the extension of a commonness list must be its SCOWL size, one of ";
    for (const unsigned known : kCommonnessLevels)
      error += std::to_string(known) + (known == kCommonnessLevels[kMaxCommonnessLevel - 1] ? "" : ", ");
  }
  return level;
}

bool CommonnessLists::Add(const std::string& path, unsigned level, std::string& error) {
  WordListFile list;
  if (!ReadWordListFile(path, WordListEncoding::Utf8, list, error))
    return false;
  for (const std::string& word : list.words) {
    // With "Polish" at level 3 and "polish" at level 1, "Polish" keeps 3, while "POLISH" finds 1
    // through the folded form.
    Keep(exact_, word, level);
    Keep(folded_, Folded(word), level);
  }
  return true;
}

void CommonnessLists::Keep(std::unordered_map<std::string, std::uint8_t>& into, const std::string& word,
                           unsigned level) {
  const auto [at, added] = into.try_emplace(word, static_cast<std::uint8_t>(level));
  if (!added && level < at->second)
    at->second = static_cast<std::uint8_t>(level);
}

unsigned CommonnessLists::LevelOf(const std::string& word) const {
  if (const auto exact = exact_.find(word); exact != exact_.end())
    return exact->second;
  const auto folded = folded_.find(Folded(word));
  return folded != folded_.end() ? folded->second : 0;
}

bool CommonnessLists::LevelsOf(const MainDictionary& dictionary, std::vector<std::uint8_t>& levels) const {
  levels.clear();
  std::string word;
  // One push for each word visited makes the index in `levels` the word's number. After a false
  // return `levels` may be partly filled.
  return ForEachWord(dictionary, [&](std::string_view stored) {
    word.assign(stored);
    levels.push_back(static_cast<std::uint8_t>(LevelOf(word)));
  });
}

} // namespace verbalyn::tools
