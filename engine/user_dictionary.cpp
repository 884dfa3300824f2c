// Reading, merging and atomically rewriting the user dictionary file.
#include "engine/user_dictionary.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/host_file.h"
#include "engine/host_path.h"
#include "engine/replacement_file.h"
#include "engine/verbalyn_engine.h"

namespace verbalyn {

namespace {

// A NUL is no end of the text: everything after one would be lost at the next save.
bool IsSeparator(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }

} // namespace

UserDictionary::~UserDictionary() {
  if (modified)
    static_cast<void>(Save()); // nobody is left to tell of a failure
}

unsigned short UserDictionary::Open(const char16_t* newPath) {
  std::size_t length = newPath ? Utf16Length(newPath, SC_MAX_PATH) : 0;
  if (length >= SC_MAX_PATH)
    length = 0; // no host path can be made of it: bound, but every file access fails
  std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[length + 1]);
  if (!copy)
    return SC_ERR_MEMORY;
  if (length)
    std::memcpy(copy.get(), newPath, length * sizeof(char16_t));
  copy[length] = 0;
  path = std::move(copy);
  return Load();
}

unsigned short UserDictionary::Load() {
  // Words listed before the file was opened are not in the file yet: they still need a save.
  if (Count() == 0)
    modified = 0;
  if (!path || path[0] == 0)
    return SC_ERR_FILE;
  HostFile file = HostFile::OpenForUpdate(path.get());
  if (!file.IsOpen())
    return SC_ERR_FILE;
  return ReadFrom(file);
}

unsigned short UserDictionary::ReadFrom(HostFile& file) {
  std::uint64_t size = 0;
  if (!file.Size(size) || size == 0)
    return SC_OK;
  if (size >= SIZE_MAX)
    return SC_ERR_MEMORY;
  std::unique_ptr<std::uint8_t[]> text(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1]);
  if (!text)
    return SC_ERR_MEMORY;
  const long read = file.ReadUpTo({text.get(), static_cast<std::size_t>(size)});
  if (read <= 0)
    return SC_ERR_FILE;
  text[static_cast<std::size_t>(read)] = 0;
  return AddWordsFromText({text.get(), static_cast<std::size_t>(read)});
}

unsigned short UserDictionary::AddWordsFromText(std::span<const unsigned char> text) {
  // The words are cut out in a copy of the text, each ended by a NUL where its separator was,
  // and added at once.
  std::vector<unsigned char> words;
  std::vector<std::uint32_t> starts;
  try {
    if (text.size() >= UINT32_MAX)
      return AddWordsOneByOne(text);
    words.assign(text.begin(), text.end());
    words.push_back(0);
    const std::size_t n = text.size();
    for (std::size_t i = 0;;) {
      while (i < n && IsSeparator(words[i]))
        words[i++] = 0;
      if (i >= n)
        break;
      const std::size_t start = i;
      while (i < n && !IsSeparator(words[i]))
        ++i;
      // A longer run is no word this file format can hold; cutting it would invent another word.
      if (i - start <= kMaxUserWordBytes)
        starts.push_back(static_cast<std::uint32_t>(start));
    }
  } catch (const std::bad_alloc&) {
    return AddWordsOneByOne(text);
  }
  if (starts.empty())
    return SC_OK;
  modified = 1;
  if (AddWords(words.data(), starts))
    return SC_OK;
  for (const std::uint32_t start : starts) {
    const unsigned short result = AddWord(words.data() + start);
    if (result != SC_OK)
      return result;
  }
  return SC_OK;
}

unsigned short UserDictionary::AddWordsOneByOne(std::span<const unsigned char> text) {
  unsigned short result = SC_OK;
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (;;) {
    while (i < n && IsSeparator(text[i]))
      ++i;
    if (i >= n)
      break;
    const std::size_t start = i;
    while (i < n && !IsSeparator(text[i]))
      ++i;
    if (i - start > kMaxUserWordBytes)
      continue;
    unsigned char word[kMaxUserWordBytes + 1];
    std::memcpy(word, text.data() + start, i - start);
    word[i - start] = 0;
    result = AddWord(word);
    if (result != SC_OK)
      break;
  }
  return result;
}

unsigned short UserDictionary::AddWord(const unsigned char* word) {
  modified = 1;
  return WordList::AddWord(word);
}

unsigned short UserDictionary::Save() {
  if (!modified)
    return SC_OK;
  if (!path || path[0] == 0)
    return SC_ERR_FILE;
  // One lock over the re-reading and the replacement, so that nobody writes in between.
  HostFile file = HostFile::OpenForUpdate(path.get());
  if (!file.IsOpen())
    return SC_ERR_FILE;
  // Words another program added to the file meanwhile stay in it.
  if (ReadFrom(file) != SC_OK)
    return SC_ERR_FILE;
  const unsigned short result = WriteTo(file);
  modified = result == SC_OK ? 0 : 1;
  return result;
}

unsigned short UserDictionary::WriteTo(const HostFile& original) {
  ReplacementFile out(path.get(), original);
  if (!out.IsOpen())
    return SC_ERR_FILE;
  static constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};
  for (std::uint32_t i = 0; i < Count(); ++i) {
    const unsigned char* entry = Entry(i);
    if (!out.Append({entry, std::strlen(reinterpret_cast<const char*>(entry))}) || !out.Append(kLineEnd))
      return SC_ERR_FILE;
  }
  return out.Commit() ? SC_OK : SC_ERR_FILE;
}

} // namespace verbalyn
