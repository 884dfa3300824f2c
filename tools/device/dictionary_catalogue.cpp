// The offered dictionaries and their catalogue.
#include "tools/device/dictionary_catalogue.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace verbalyn::tools {

// Settles at construction which dictionaries the phone can download, and answers from that list
// afterwards. A fixed table is filtered by what the folder holds; Text lists what is left, and
// Find turns a requested name into the entry whose path the server gives to ReadWholeFile.
DictionaryCatalogue::DictionaryCatalogue(const std::string& folder) {
  struct Language {
    const char* name;
    const char* file;
  };
  // French and German from Debian's word lists, the others imported from its hunspell
  // dictionaries, named by their language tags.
  constexpr Language kOffered[] = {
      {"French", "french.vld"},   {"German", "german.vld"},    {"Spanish", "es_ES.vld"},
      {"Italian", "it_IT.vld"},   {"Portuguese", "pt_PT.vld"}, {"Portuguese (Brazil)", "pt_BR.vld"},
      {"Dutch", "nl_NL.vld"},     {"Danish", "da_DK.vld"},     {"Swedish", "sv_SE.vld"},
      {"Norwegian", "nb_NO.vld"}, {"Catalan", "ca_ES.vld"},    {"British English", "en_GB.vld"},
  };
  for (const Language& language : kOffered) {
    const std::string path = folder + "/" + language.file;
    std::error_code error;
    // With the error_code, a missing file is reported rather than thrown, and its language is
    // simply left out.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error)
      dictionaries_.push_back(OfferedDictionary{language.name, language.file, path, size});
  }
}

std::string DictionaryCatalogue::Text() const {
  std::string text = "dictlist\r\n";
  // A french.vld of 1200 bytes gives "French,1200,french.vld"; the size is the one read at
  // construction.
  for (const OfferedDictionary& dictionary : dictionaries_)
    text += dictionary.name + "," + std::to_string(dictionary.size) + "," + dictionary.file + "\r\n";
  return text;
}

// Only a whole, case-sensitive match counts, so requested text never becomes part of a host path.
// The pointer is into dictionaries_ and lasts no longer than the catalogue.
const OfferedDictionary* DictionaryCatalogue::Find(std::string_view file) const {
  for (const OfferedDictionary& dictionary : dictionaries_)
    if (dictionary.file == file)
      return &dictionary;
  return nullptr;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return std::nullopt;
  return bytes;
}

} // namespace verbalyn::tools
