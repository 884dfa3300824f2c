// Enchant language tags (en_US, fr_FR, de) for our dictionaries, from the name of a dictionary
// file or the display name of a language: the `verbalyn` command's own table of languages.
#pragma once

#include "tools/verbalyn/language_names.h"

namespace verbalyn::enchant {

using tools::LanguageOfTag;
using tools::LanguageTagFor;

} // namespace verbalyn::enchant
