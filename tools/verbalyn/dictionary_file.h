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

// What a checking command asks of a dictionary before the engine opens it: that it opens as
// above and passes the quick layout test (a file cut short fails it). The engine itself takes a
// damaged file and quietly finds fewer words in it. False with `error` set; some 30 us for a
// 200 KB file, which is read once more for it.
[[nodiscard]] bool CheckDictionaryToOpen(const std::string& path, std::string& error);

} // namespace verbalyn::tools
