// The side file's state, found the way the engine finds it.
#include "tools/verbalyn/commonness_status.h"

#include <filesystem>

#include "engine/dictionary_walker.h"
#include "engine/host_file.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/dictionary_file.h"

namespace verbalyn::tools {

namespace {

using Status = CommonnessTable::Status;

// Loads the commonness file that belongs beside a dictionary and turns the outcome into words for
// people. ReadCommonnessFileState does the loading and counting, for a caller that has the
// dictionary open and its words counted. UnusableCommonnessNotice starts from a path alone, so it
// opens the dictionary and counts the words itself first, and WarnOfUnusableCommonness prints what
// it returns.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

CommonnessFileState ReadCommonnessFileState(const MainDictionary& dictionary,
                                            const std::string& dictionaryPath, std::uint32_t wordCount) {
  CommonnessFileState state;
  CommonnessTable table;
  state.status = table.Load(support::Utf8ToUtf16(dictionaryPath, support::Malformed::Replace)->c_str(),
                            dictionary.Image(), wordCount);
  // Levels are read from a loaded table alone, so for the other states the count stays 0.
  for (std::uint32_t i = 0; i < wordCount && table.IsLoaded(); ++i)
    state.levelled += table.Level(i) != 0;
  return state;
}

const char* DescribeCommonnessStatus(Status status) {
  switch (status) {
  case Status::Loaded:
    return "belongs to the dictionary";
  case Status::Missing:
    return "missing";
  case Status::Unreadable:
    return "cannot be read";
  case Status::Foreign:
    return "foreign: made for another dictionary";
  case Status::Damaged:
    return "damaged";
  }
  // No enumerator gets here; the line covers a value outside the enumeration.
  return "";
}

std::string UnusableCommonnessNotice(const std::string& dictionaryPath) {
  const std::string sidePath = CommonnessFilePath(std::string_view(dictionaryPath));
  // Without a side file, the dictionary is not read a second time.
  if (!HostPathExists(support::Utf8ToUtf16(sidePath, support::Malformed::Replace)->c_str()))
    return "";
  std::string error;
  const auto dictionary = OpenMainDictionary(dictionaryPath, error);
  if (!dictionary)
    return "";
  std::uint32_t words = 0;
  // The walk supplies the word count that the loading needs; a dictionary it finds damaged gives
  // no notice.
  if (!ForEachWord(*dictionary, [&](std::string_view) { ++words; }))
    return "";
  const std::string side = FileName(sidePath);
  const std::string rest = "; suggestions are ranked without word frequencies";
  switch (ReadCommonnessFileState(*dictionary, dictionaryPath, words).status) {
  case Status::Foreign:
    return side + " does not belong to " + FileName(dictionaryPath) + rest;
  case Status::Damaged:
    return side + " is damaged" + rest;
  case Status::Unreadable:
    return "cannot read " + side + rest;
  // Missing is possible here although the path existed above: the file can go away in between.
  case Status::Loaded:
  case Status::Missing:
    break;
  }
  return "";
}

void WarnOfUnusableCommonness(const std::string& dictionaryPath, std::ostream& err) {
  const std::string notice = UnusableCommonnessNotice(dictionaryPath);
  // The flush sends the line out at once, even when the stream is buffered.
  if (!notice.empty())
    err << "verbalyn: " << notice << "\n" << std::flush;
}

} // namespace verbalyn::tools
