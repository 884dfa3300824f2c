// The peers' suggesters, in-process through their libraries, with Debian's en_US dictionaries.
#pragma once

#include <memory>
#include <string>

#include "bench/peers/suggester.h"

namespace verbalyn::bench {

// Aspell with en_US in the given sug-mode ("normal", "ultra", ...).
std::unique_ptr<Suggester> MakeAspell(const std::string& sugMode, std::string& error);
// Hunspell with BASE.aff and BASE.dic (/usr/share/hunspell/en_US).
std::unique_ptr<Suggester> MakeHunspell(const std::string& base, std::string& error);

} // namespace verbalyn::bench
