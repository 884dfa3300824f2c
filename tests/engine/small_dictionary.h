// Small main dictionaries for engine tests, compiled from word lists in memory and handed to an
// engine without touching the disk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/main_dictionary.h"

namespace verbalyn::testing {

// A loaded dictionary of `words` (any order; duplicates allowed). Fails the test on error.
std::unique_ptr<MainDictionary> SmallDictionary(std::vector<std::string> words);

} // namespace verbalyn::testing
