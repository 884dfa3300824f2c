// Opening a main dictionary named on the command line, with a message a person can act on.
#pragma once

#include <memory>
#include <string>

#include "engine/main_dictionary.h"
#include "tools/verbalyn/dictionary_path.h"

namespace verbalyn::tools {

// Null, with `error` set ("cannot open dictionary 'x': ..."), when the file is missing,
// unreadable or damaged beyond loading.
[[nodiscard]] std::unique_ptr<MainDictionary> OpenMainDictionary(const std::string& path, std::string& error);

} // namespace verbalyn::tools
