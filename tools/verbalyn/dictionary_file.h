// Opening a main dictionary named on the command line, with a message a person can act on.
#pragma once

#include <memory>
#include <string>

#include "engine/main_dictionary.h"

namespace verbalyn::tools {

// Null, with `error` set ("cannot open dictionary 'x': ..."), when the file is missing,
// unreadable or damaged beyond loading.
std::unique_ptr<MainDictionary> OpenMainDictionary(const std::string& path, std::string& error);

// The checks before a dictionary is handed to the engine: the file exists and its path fits
// the engine's paths. False with the message OpenMainDictionary would give.
bool CheckMainDictionaryPath(const std::string& path, std::string& error);
// The message for a dictionary the engine refused.
std::string UnloadableDictionaryMessage(const std::string& path);

} // namespace verbalyn::tools
