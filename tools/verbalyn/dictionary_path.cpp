// Main dictionary paths checked before the engine sees them.
#include "tools/verbalyn/dictionary_path.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "engine/verbalyn_engine.h"
#include "support/utf_codec.h"

namespace verbalyn::tools {

// Refuses a path that cannot be found or is too long before any load is tried, so the message can
// name the cause; a refusal by the engine itself gets the general message below.
bool CheckMainDictionaryPath(const std::string& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open dictionary '" + path + "': " + std::strerror(errno);
    return false;
  }
  // Length is counted in UTF-16 units, not bytes: "é" counts once though UTF-8 takes two.
  if (support::Utf8ToUtf16(path, support::Malformed::Replace)->size() >= SC_MAX_PATH) {
    error = "cannot open dictionary '" + path + "': the path is longer than 259 characters";
    return false;
  }
  return true;
}

std::string UnloadableDictionaryMessage(const std::string& path) {
  return "cannot open dictionary '" + path + "': unreadable, or not a main dictionary";
}

} // namespace verbalyn::tools
