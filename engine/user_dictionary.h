// The user dictionary: a word list bound to a plain-text .udr file of ISO 8859-1 words, one per
// line with CR LF, in list order. The file is read whole and merged into the list; it is
// replaced atomically on save, so a failed save leaves it exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/word_list.h"

namespace verbalyn {

class HostFile;

// Longest word a .udr file can hold; longer runs of word bytes are skipped whole.
inline constexpr std::size_t kMaxUserWordBytes = 255;

class UserDictionary : public WordList {
public:
  UserDictionary() = default;
  // Saves a modified list once more, silently, then releases it.
  ~UserDictionary() override;

  // Binds the list to `path` (the words already listed stay and go to that file at the next
  // save) and loads the file. SC_ERR_MEMORY when the path cannot be copied.
  [[nodiscard]] unsigned short Open(const char16_t* path);
  // Adds the file's words, creating the file empty when it is missing. The file is locked
  // exclusively while it is read; a lock held by another program's save is waited for (a few
  // seconds at most). SC_ERR_FILE when it cannot be opened, created, locked or read;
  // SC_ERR_MEMORY when its text does not fit in memory; SC_ERR_LIST_FULL from the first word
  // that cannot be stored (reading stops there).
  [[nodiscard]] unsigned short Load();
  // When modified: merges the file's current words into the list and replaces the file with the
  // list, all under one lock, so that programs saving into one file at once lose none of each
  // other's words. SC_ERR_FILE without a path or when any step fails; the file then stays as it
  // was and the list stays modified. SC_OK without file access when not modified.
  [[nodiscard]] unsigned short Save();
  // As WordList::AddWord; marks the list modified in every case.
  unsigned short AddWord(const unsigned char* word);

  // Adds the words of a .udr text: runs of bytes other than space, TAB, CR, LF and NUL. A NUL
  // (a damaged byte, say) separates words like a space, so the words after it are kept. Runs
  // longer than kMaxUserWordBytes are skipped whole.
  // The words are added at once (WordList::AddWords), with the list that adding them one after
  // another leaves. Answers SC_OK, or the first failing AddWord's result, where it stops.
  unsigned short AddWordsFromText(std::span<const unsigned char> text);
  // The same, one AddWord after another: for texts that no copy of can be made.
  unsigned short AddWordsOneByOne(std::span<const unsigned char> text);

  bool IsModified() const { return modified != 0; }
  // The bound path, or null before Open.
  const char16_t* Path() const { return path.get(); }

private:
  [[nodiscard]] unsigned short ReadFrom(HostFile& file);
  [[nodiscard]] unsigned short WriteTo(const HostFile& original);

  std::unique_ptr<char16_t[]> path;
  std::int32_t modified = 0;
};

} // namespace verbalyn
