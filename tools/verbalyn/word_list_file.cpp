// Reading and normalising a word list file.
#include "tools/verbalyn/word_list_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/dictionary_builder.h"
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

namespace {
// Loads a word list whole, splits it into lines and turns each into a word of one byte per
// character. Words the dictionary can hold end up sorted and without repeats; the others are
// counted, and the first few kept as examples.
constexpr std::size_t kSkippedShown = 5;
}

bool ReadWordListFile(const std::string& path, WordListEncoding encoding, WordListFile& list,
                      std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read word list '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read word list '" + path + "'";
    return false;
  }
  const std::string text = buffer.str();
  list = {};
  std::string word;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a line end runs to the end of the text; `start` then lands past it and
    // ends the loop.
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      continue;
    bool storable;
    if (encoding == WordListEncoding::Utf8) {
      storable = Utf8ToLatin1(line, word);
    } else {
      word.assign(line);
      storable = true;
    }
    // Length is measured after conversion, so an accented letter of two UTF-8 bytes counts once.
    storable = storable && word.find('\0') == std::string::npos && word.size() <= kMaxDictionaryWordLength;
    if (!storable) {
      if (list.skipped.size() < kSkippedShown)
        list.skipped.emplace_back(line);
      ++list.skippedCount;
      continue;
    }
    list.words.push_back(word);
  }
  // std::unique drops only neighbouring repeats, so the sort must come first.
  std::sort(list.words.begin(), list.words.end());
  list.words.erase(std::unique(list.words.begin(), list.words.end()), list.words.end());
  return true;
}

} // namespace verbalyn::tools
