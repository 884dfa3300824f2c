// Main dictionary files named by host paths.
#include "tools/verbalyn/dictionary_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "engine/host_path.h"
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

std::unique_ptr<MainDictionary> OpenMainDictionary(const std::string& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open dictionary '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  const std::u16string path16 = Utf8ToUtf16(path);
  if (path16.size() >= SC_MAX_PATH) {
    error = "cannot open dictionary '" + path + "': the path is longer than 259 characters";
    return nullptr;
  }
  auto dictionary = std::make_unique<MainDictionary>(path16.c_str());
  if (dictionary->Load() != SC_OK) {
    error = "cannot open dictionary '" + path + "': unreadable, or not a main dictionary";
    return nullptr;
  }
  return dictionary;
}

} // namespace verbalyn::tools
