// Main dictionary files named by host paths.
#include "tools/verbalyn/dictionary_file.h"

#include "engine/dictionary_walker.h"
#include "engine/host_path.h"
#include "support/utf_codec.h"

namespace verbalyn::tools {

// Opens a dictionary in two steps, the path check and then the load, each with its own message, so
// a null result comes with `error` set; the stricter check builds on this and drops the dictionary
// again when it returns.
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

bool CheckDictionaryToOpen(const std::string& path, std::string& error) {
  const auto dictionary = OpenMainDictionary(path, error);
  if (!dictionary)
    return false;
  // A successful load does not prove the layout, so this test runs on the loaded dictionary.
  if (!HasSoundLayout(*dictionary)) {
    error = "cannot open dictionary '" + path + "': damaged (cut short, or its offsets lead outside it)";
    return false;
  }
  return true;
}

} // namespace verbalyn::tools
