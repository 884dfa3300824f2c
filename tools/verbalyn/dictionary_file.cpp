// Main dictionary files named by host paths.
#include "tools/verbalyn/dictionary_file.h"

#include "engine/host_path.h"
#include "support/utf_codec.h"

namespace verbalyn::tools {

std::unique_ptr<MainDictionary> OpenMainDictionary(const std::string& path, std::string& error) {
  if (!CheckMainDictionaryPath(path, error))
    return nullptr;
  auto dictionary =
      std::make_unique<MainDictionary>(support::Utf8ToUtf16(path, support::Malformed::Replace)->c_str());
  if (dictionary->Load() != SC_OK) {
    error = UnloadableDictionaryMessage(path);
    return nullptr;
  }
  return dictionary;
}

} // namespace verbalyn::tools
