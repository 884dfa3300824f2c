// Word lists as people keep them: one word per line, UTF-8 or ISO 8859-1, CR LF tolerated.
#pragma once

#include <string>
#include <vector>

namespace verbalyn::tools {

enum class WordListEncoding { Utf8, Latin1 };

struct WordListFile {
  std::vector<std::string> words;   // ISO 8859-1, ascending in byte order, without duplicates
  std::vector<std::string> skipped; // lines that cannot be stored, as they were read
  std::size_t skippedCount = 0;
};

// Reads the list at `path`; blank lines and duplicates are dropped; words ISO 8859-1 cannot
// hold (or that hold a NUL, or are longer than a dictionary word may be) are skipped and
// counted, the first few kept in `skipped`. Returns false with `error` set when the file cannot
// be read.
[[nodiscard]] bool ReadWordListFile(const std::string& path, WordListEncoding encoding, WordListFile& list,
                                    std::string& error);

} // namespace verbalyn::tools
