// The download server's side of the emulated phone: the dictionaries it offers and the catalogue
// "dictionaries.txt" that names them ("dictlist", then "Name,size-in-bytes,file" a line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::tools {

struct OfferedDictionary {
  std::string name; // the language's display name
  std::string file; // the name on the server and on the phone
  std::string path; // where it is on the host
  std::uintmax_t size = 0;
};

class DictionaryCatalogue {
public:
  // The dictionaries of `folder` that the build makes for download, those that are there: French
  // (french.vld) and German (german.vld), and the languages imported from hunspell (es_ES.vld, ...).
  explicit DictionaryCatalogue(const std::string& folder);

  const std::vector<OfferedDictionary>& Dictionaries() const { return dictionaries_; }
  std::string Text() const;
  // The dictionary of that file name; nothing for any other name.
  const OfferedDictionary* Find(std::string_view file) const;

private:
  std::vector<OfferedDictionary> dictionaries_;
};

// The whole file, or nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace verbalyn::tools
