// What the tools tell about a dictionary's commonness side file: `dict info` describes it, and
// the commands that rank suggestions say when one is there but cannot be used.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/commonness_file.h"
#include "engine/main_dictionary.h"

namespace verbalyn::tools {

struct CommonnessFileState {
  CommonnessTable::Status status = CommonnessTable::Status::Missing;
  std::uint32_t levelled = 0; // words with a level, when loaded
};

// Reads the side file beside `dictionary` (loaded from `dictionaryPath`, `wordCount` words).
CommonnessFileState ReadCommonnessFileState(const MainDictionary& dictionary,
                                            const std::string& dictionaryPath, std::uint32_t wordCount);

// A few words for the state: "belongs to the dictionary", "missing", ...
const char* DescribeCommonnessStatus(CommonnessTable::Status status);

// The line (without "verbalyn: " and newline) for a side file beside the dictionary at
// `dictionaryPath` that is there but foreign, damaged or unreadable; empty when it is missing
// or fine, or when the dictionary itself cannot be read (its own error is told elsewhere).
std::string UnusableCommonnessNotice(const std::string& dictionaryPath);
// Writes that line, when there is one, to `err` with "verbalyn: " before it.
void WarnOfUnusableCommonness(const std::string& dictionaryPath, std::ostream& err);

} // namespace verbalyn::tools
