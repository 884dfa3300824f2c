// The dictionary compiler's elided forms: French l'été, Italian dell'anno, Catalan d'aigua are
// one token for the checker, so the dictionary holds each such form spelt out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sorted_word_runs.h"

namespace verbalyn {

// The elisions of a language the compiler knows ("fr", "it", "ca"), each with its apostrophe;
// nothing for any other name.
std::optional<std::vector<std::string>> BuiltInElisions(std::string_view language);

// Whether an elision may stand before `word`: it begins with a vowel of ISO 8859-1 (a e i o u y
// and their accented forms, either case) or with h or H.
bool TakesElision(std::string_view word);

// The words of `base` (each source it makes reads the same ascending words afresh) and every
// elision put before every one of them that takes one, ascending and without duplicates. Elided
// forms longer than a dictionary word may be are left out.
WordSource WithElidedForms(const std::function<WordSource()>& base, const std::vector<std::string>& elisions);

} // namespace verbalyn
