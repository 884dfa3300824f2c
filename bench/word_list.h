// The word list the benchmarks measure with, read as the dictionary compiler reads it.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace verbalyn::bench {

// UTF-8 lines, kept when ISO 8859-1 can write them; sorted, without duplicates.
inline std::vector<std::string> ReadWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::string latin1;
    bool ok = true;
    for (std::size_t i = 0; i < line.size() && ok; ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c < 0x80) {
        latin1.push_back(static_cast<char>(c));
      } else if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size()) {
        latin1.push_back(
            static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(line[++i]) & 0x3F)));
      } else {
        ok = false;
      }
    }
    if (ok && !latin1.empty())
      words.push_back(latin1);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

} // namespace verbalyn::bench
