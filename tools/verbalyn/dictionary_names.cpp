// Dictionaries by name: files, languages' tags and names, and the languages' user dictionaries.
#include "tools/verbalyn/dictionary_names.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/install_layout.h"
#include "tools/verbalyn/language_names.h"

namespace verbalyn::tools {

namespace {

// Turns the name given for a dictionary into a main dictionary path, a language tag and a user
// dictionary path. ResolveDictionary stops at the first source that answers, and scans the
// directory only once the direct file tests have failed. Tags come from LanguageTagFor, applied
// alike to file stems, typed names and display names, so they can be compared as plain strings.
// Nothing is cached: a file added to the directory is seen by the next call.
constexpr std::string_view kExtension = ".vld";
constexpr std::string_view kDefaultDictionary = "english";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
  // The casts matter too: std::tolower is undefined for negative values, which bytes above 0x7F
  // can be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string Stem(std::string_view name) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
  // "dir/fr.vld" becomes "fr".
  name = name.substr(name.rfind('/') + 1);
  return std::string(EndsWith(name, kExtension) ? name.substr(0, name.size() - kExtension.size()) : name);
}

// english.vld before the other files of its tag, then by name.
bool Precedes(const DictionaryFile& a, const DictionaryFile& b) {
  // True when exactly one of the two is english: with american.vld and english.vld, both en_US,
  // english wins although "american" sorts first.
  if ((a.stem == kDefaultDictionary) != (b.stem == kDefaultDictionary))
    return a.stem == kDefaultDictionary;
  return a.stem < b.stem;
}

const DictionaryFile* FirstOfTag(const std::vector<DictionaryFile>& files, std::string_view tag) {
  const DictionaryFile* first = nullptr;
  for (const DictionaryFile& file : files) {
    if (file.tag == tag && (first == nullptr || Precedes(file, *first)))
      first = &file;
  }
  return first;
}

// What there is, for the message about a name that names none of it.
std::string Available(const std::vector<DictionaryFile>& files, const std::string& directory,
                      const std::vector<CatalogueDictionary>& catalogue) {
  std::string list;
  for (const DictionaryFile& file : files)
    list += (list.empty() ? "" : ", ") + file.stem + (file.tag.empty() ? "" : " (" + file.tag + ")");
  std::string text = list.empty() ? "there is no dictionary in " + directory
                                  : "the dictionaries in " + directory + " are " + list;
  std::string names;
  for (const CatalogueDictionary& language : catalogue)
    names += (names.empty() ? "" : ", ") + language.name;
  if (!names.empty())
    text += "; the settings' languages are " + names;
  return text + " (verbalyn languages lists them)";
}

} // namespace

std::vector<DictionaryFile> DictionaryFilesIn(const std::string& directory) {
  std::vector<DictionaryFile> files;
  std::error_code error;
  // A directory that cannot be opened ends the loop at once, and an error on the way ends it with
  // the files found so far; neither throws.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    std::error_code notFile;
    if (path.extension() == kExtension && it->is_regular_file(notFile)) {
      std::string stem = path.stem().string();
      std::string tag = LanguageTagFor(stem);
      // Braced initializers are evaluated left to right, so the path and the tag are built before
      // `stem` is moved from.
      files.push_back({directory + "/" + stem + std::string(kExtension), std::move(stem), std::move(tag)});
    }
  }
  // A link to another dictionary here is that dictionary under a second name (English.vld, for
  // the phone, where letter case does not count): listed once, under the file's own name.
  std::vector<DictionaryFile> distinct;
  for (const DictionaryFile& file : files) {
    std::error_code linkError;
    const bool link = std::filesystem::is_symlink(file.path, linkError);
    // A link is dropped only when a file in the list that is no link is the same file. A link to a
    // dictionary elsewhere stays, being its only entry here.
    const bool twin = link && std::any_of(files.begin(), files.end(), [&](const DictionaryFile& other) {
                        std::error_code ignored;
                        return &other != &file && !std::filesystem::is_symlink(other.path, ignored) &&
                               std::filesystem::equivalent(other.path, file.path, ignored);
                      });
    if (!twin)
      distinct.push_back(file);
  }
  std::sort(distinct.begin(), distinct.end(),
            [](const DictionaryFile& a, const DictionaryFile& b) { return a.stem < b.stem; });
  return distinct;
}

// The result points into `files`, so it holds only while that vector lives unchanged.
const DictionaryFile* DictionaryForTag(const std::vector<DictionaryFile>& files, std::string_view tag) {
  if (tag.empty())
    return nullptr;
  if (const DictionaryFile* exact = FirstOfTag(files, tag))
    return exact;
  const std::string_view language = LanguageOfTag(tag);
  // A tag with a region falls back to a file tagged with the bare language, not to another region:
  // fr_CA accepts fr.vld but not french.vld, which is fr_FR.
  if (language.size() != tag.size())
    return FirstOfTag(files, language);
  // A bare language: the first of its tags.
  const DictionaryFile* first = nullptr;
  for (const DictionaryFile& file : files) {
    // Tags are compared before names: for "fr", fr_CA.vld comes before french.vld, as "fr_CA"
    // sorts before "fr_FR".
    if (!file.tag.empty() && LanguageOfTag(file.tag) == language &&
        (first == nullptr || file.tag < first->tag || (file.tag == first->tag && Precedes(file, *first))))
      first = &file;
  }
  return first;
}

std::string UserDictionaryFor(std::string_view tag, const std::string& dataDirectory) {
  // Regions without an entry of their own share the language's file: fr_CA gives french.udr, while
  // de_AT has an entry and gives austrian.udr.
  return tag.empty() ? std::string() : dataDirectory + "/" + LanguageFileName(tag) + ".udr";
}

std::string ProgramDictionaryDirectory(const std::string& programDirectory) {
  std::string folder = programDirectory;
  // Callers append "/" and a file name to the folder; the size test keeps the root "/" from
  // becoming empty.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  const std::filesystem::path installed =
      (std::filesystem::path(folder) / kInstalledDictionariesFromProgram).lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(installed, error) ? installed.string() : folder;
}

std::string DictionaryDirectory(const std::string& programDirectory) {
  const char* directory = std::getenv("VERBALYN_DICTIONARY_DIR");
  // A variable set to an empty string counts as unset.
  return directory != nullptr && *directory != 0 ? std::string(directory)
                                                 : ProgramDictionaryDirectory(programDirectory);
}

bool ResolveDictionary(const std::string& name, const std::string& dictionaryDirectory,
                       const std::string& dataDirectory, const std::vector<CatalogueDictionary>& catalogue,
                       ResolvedDictionary& resolved, std::string& error) {
  auto found = [&](std::string path, std::string tag) {
    // The tag is read here before it is moved into `resolved` below, so this line has to come
    // first.
    resolved.userDictionaryPath = UserDictionaryFor(tag, dataDirectory);
    resolved.mainDictionaryPath = std::move(path);
    resolved.tag = std::move(tag);
    return true;
  };
  // A bare "french.vld" is tried in the current directory first; if it is not there, it goes on to
  // the dictionary directory below.
  if (name.find('/') != std::string::npos || (EndsWith(name, kExtension) && IsFile(name)))
    return found(name, LanguageTagFor(Stem(name)));
  if (name.empty()) {
    error = "-d needs a dictionary";
    return false;
  }
  // Stem takes off a typed extension, so "french" and "french.vld" lead to the same file.
  const std::string beside = dictionaryDirectory + "/" + Stem(name) + std::string(kExtension);
  if (IsFile(beside))
    return found(beside, LanguageTagFor(Stem(name)));

  const std::vector<DictionaryFile> files = DictionaryFilesIn(dictionaryDirectory);
  const std::string tag = LanguageTagFor(Stem(name));
  // The file's own tag is reported rather than the one asked for, so the user dictionary follows
  // the file: "fr" answered by fr_CA.vld gives fr_CA.
  if (const DictionaryFile* file = DictionaryForTag(files, tag))
    return found(file->path, file->tag.empty() ? tag : file->tag);
  for (const CatalogueDictionary& language : catalogue) {
    const std::string languageTag = LanguageTagFor(language.name);
    // A bare "fr" matches a catalogue language tagged fr_FR, but fr_CA does not. The empty tests
    // keep names without a tag from matching each other.
    const bool sameTag =
        !tag.empty() && (languageTag == tag || (tag.find('_') == std::string::npos && !languageTag.empty() &&
                                                LanguageOfTag(languageTag) == tag));
    if (SameIgnoringCase(language.name, name) || sameTag) {
      // The catalogue brings its own user dictionary path, so `found`, which would derive one from
      // the tag, is not used.
      resolved = {language.mainDictionaryPath, languageTag, language.userDictionaryPath};
      return true;
    }
  }
  const std::string there = Available(files, dictionaryDirectory, catalogue);
  error = tag.empty() ? "no dictionary '" + name + "': no such file, nor the name of a language; " + there
                      : "no dictionary for the language " + tag + " ('" + name + "'); " + there;
  return false;
}

} // namespace verbalyn::tools
