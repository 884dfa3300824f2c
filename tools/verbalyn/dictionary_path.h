// The checks and messages for a main dictionary path, shared by everything that hands one to
// the engine (the tools' own loader and the clients of the SC_ calls).
#pragma once

#include <string>

namespace verbalyn::tools {

// The checks before a dictionary is handed to the engine: the file exists and its path fits
// the engine's paths. False with the message OpenMainDictionary would give.
[[nodiscard]] bool CheckMainDictionaryPath(const std::string& path, std::string& error);
// The message for a dictionary the engine refused.
std::string UnloadableDictionaryMessage(const std::string& path);

} // namespace verbalyn::tools
