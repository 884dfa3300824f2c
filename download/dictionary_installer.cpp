// The dictionary installer: checks, the copy into the dictionaries folder, the new language.
#include "download/dictionary_installer.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "download/catalogue.h"
#include "engine/verbalyn_engine.h"
#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/shell_api.h"
#include "settings/registry_values.h"
#include "settings/spell_settings.h"

namespace verbalyn {

namespace {

// Keys are full paths exactly as the caller spelled them. The mutex guards both the writes and the
// lookups, and std::less<> lets find() take a string_view without building a string first.
struct DownloadedNames {
  std::mutex mutex;
  std::map<std::u16string, std::u16string, std::less<>> byPath;
};

// The map is built on the first call, which C++ makes safe when two threads arrive together.
DownloadedNames& Names() {
  static DownloadedNames names;
  return names;
}

// A path named earlier gives that name, copied while the lock is held; the match is exact, so
// letter case and separators count. Otherwise the last dot ends the name: "german.v2.mdr" gives
// "german.v2", a name without a dot stays whole, and ".mdr" gives an empty name, which
// UsableLanguageName refuses.
std::u16string NameFor(std::u16string_view path, std::u16string_view fileName) {
  DownloadedNames& names = Names();
  std::lock_guard guard(names.mutex);
  if (auto it = names.byPath.find(path); it != names.byPath.end())
    return it->second;
  return std::u16string(fileName.substr(0, fileName.rfind(u'.')));
}

// A display name that is also the language's registry key: it must fit and be one key's name.
bool UsableLanguageName(std::u16string_view name) {
  // The size must stay below the capacity, which leaves one unit for the terminator.
  if (name.empty() || name.size() >= static_cast<std::size_t>(kLanguageNameCapacity))
    return false;
  // A backslash would split the registry key's name into nested keys.
  for (char16_t unit : name)
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == u'\\')
      return false;
  return true;
}

// What the engine's own loader makes of the file.
[[nodiscard]] bool EngineLoads(LPCWSTR path) {
  if (!SC_IsValidDictionary(path))
    return false;
  // The pointer alone tells whether there is an engine, so it must start as null.
  void* engine = nullptr;
  SC_SpellInit(&engine);
  if (engine == nullptr)
    return false;
  // The result is kept until the engine is closed, so a refused file does not leave an engine
  // open.
  const bool loaded = SC_SpellOpenMdr(engine, path) == SC_OK;
  SC_SpellClose(&engine);
  return loaded;
}

// Owns one Win32 handle; copying is deleted because two owners would close the same handle twice.
class FileHandle {
public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { static_cast<void>(Close()); } // an early return: the copy has failed already
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Forgetting the handle makes a second call, such as the destructor's after an explicit close,
  // do nothing and return true.
  [[nodiscard]] bool Close() {
    const bool closed = !IsOpen() || CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

private:
  HANDLE handle_;
};

// Copies `from` to `to` through a file beside `to`, renamed over it once whole.
[[nodiscard]] bool CopyFileWhole(LPCWSTR from, const std::u16string& to) {
  // An existing `to` keeps its content until the rename, so a copy that breaks off does not damage
  // an installed dictionary.
  const std::u16string partial = to + u".part";
  bool copied = false;
  {
    // Both handles live in this inner block so that they are closed before the rename: the target
    // is opened without sharing and could not be moved or deleted while open.
    FileHandle source(CreateFileW(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FileHandle target(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.IsOpen() || !target.IsOpen())
      return false;
    std::array<BYTE, 64 * 1024> buffer;
    for (;;) {
      DWORD read = 0;
      if (!ReadFile(source.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
        break;
      // A successful read of zero bytes is the end of the file and the one place that sets
      // `copied`; a failed read or a short write leaves it false.
      if (read == 0) {
        copied = true;
        break;
      }
      DWORD written = 0;
      if (!WriteFile(target.Get(), buffer.data(), read, &written, nullptr) || written != read)
        break;
    }
    // A failed close can mean that data did not reach the file, so it spoils the copy too.
    copied = target.Close() && copied;
  }
  if (copied && MoveFileExW(partial.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  // Reached after a failed copy and after a failed rename alike.
  DeleteFileW(partial.c_str());
  return false;
}

bool SameText(const std::u16string& a, LPCWSTR b) { return _wcsicmp(a.c_str(), b) == 0; }

} // namespace

void NameDownloadedDictionary(std::u16string_view path, std::u16string_view displayName) {
  DownloadedNames& names = Names();
  std::lock_guard guard(names.mutex);
  // Naming the same path again replaces its earlier name.
  names.byPath[std::u16string(path)] = std::u16string(displayName);
}

std::u16string DictionariesFolder() {
  WCHAR data[kPathCapacity] = {};
  if (!SHGetSpecialFolderPath(nullptr, data, CSIDL_APPDATA, TRUE))
    return {};
  const std::u16string folder = std::u16string(data) + u"/Verbalyn";
  // The result is ignored because the call also fails when the folder exists already. The
  // attributes decide instead, and a plain file of that name gives an empty result.
  CreateDirectoryW(folder.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folder
                                                                                          : std::u16string();
}

// The name and clash checks come before the copy, and the copy before the catalogue's change, so a
// refused file replaces no dictionary and no language is added before its file is in place.
bool InstallDictionary(SpellSettings& settings, std::u16string_view path) {
  const std::u16string source(path);
  const std::size_t cut = source.find_last_of(u"/\\");
  const std::u16string fileName = cut == std::u16string::npos ? source : source.substr(cut + 1);
  if (!IsPlainFileName(fileName) || !EngineLoads(source.c_str()))
    return false;
  const std::u16string name = NameFor(source, fileName);
  const std::u16string folder = DictionariesFolder();
  if (!UsableLanguageName(name) || folder.empty())
    return false;
  const std::u16string mainPath = folder + u"/" + fileName;
  const std::u16string userPath = folder + u"/" + fileName.substr(0, fileName.rfind(u'.')) + u".udr";
  if (mainPath.size() >= kPathCapacity || userPath.size() >= kPathCapacity)
    return false;

  // The language to update must be known before the second loop, which skips it: its own key name
  // or dictionary path would otherwise count as a clash.
  LanguageEntry* same = nullptr;
  for (int i = 0; i < settings.languageCount; ++i) {
    LanguageEntry& entry = *settings.languages[static_cast<std::size_t>(i)];
    if (SameText(name, entry.displayName))
      same = &entry;
  }
  for (int i = 0; i < settings.languageCount; ++i) {
    const LanguageEntry& entry = *settings.languages[static_cast<std::size_t>(i)];
    if (&entry == same)
      continue;
    // A key name can differ from its display name, so it is compared separately. An equal path
    // would let the copy overwrite the other language's file.
    if (SameText(name, entry.keyName) || SameText(mainPath, entry.mainDictionaryPath))
      return false;
  }

  // A file that lies at its destination already is registered where it is, without a copy onto
  // itself.
  if (mainPath != source && !CopyFileWhole(source.c_str(), mainPath))
    return false;
  if (same != nullptr) {
    // The change is made on a copy, and the live entry takes it over only after the registry write
    // succeeded. Names and user dictionary stay as they were.
    LanguageEntry updated = *same;
    static_cast<void>(CopyWhole(updated.mainDictionaryPath, kPathCapacity, mainPath)); // fits: measured above
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, kLanguagesKeyPath);
    const bool written = key != nullptr && updated.Write(key);
    if (key != nullptr)
      RegCloseKey(key);
    if (written)
      *same = updated;
    return written;
  }
  // A failed allocation gives null here instead of an exception, and the condition below then
  // stops at its first test.
  std::unique_ptr<LanguageEntry> entry(new (std::nothrow) LanguageEntry);
  if (entry && CopyWhole(entry->displayName, kLanguageNameCapacity, name) &&
      CopyWhole(entry->keyName, kLanguageNameCapacity, name) &&
      CopyWhole(entry->mainDictionaryPath, kPathCapacity, mainPath) &&
      CopyWhole(entry->userDictionaryPath, kPathCapacity, userPath) && settings.AddLanguage(std::move(entry)))
    return true;
  // The copy goes when the language could not be added, but a source that was already in place is
  // the caller's own file and stays.
  if (mainPath != source)
    DeleteFileW(mainPath.c_str());
  return false;
}

void InstallDictionaryOpener(SpellSettings& settings) {
  // The opener holds a reference, so `settings` must outlive its registration.
  device::SetFileOpener(
      [&settings](const std::u16string& path) { return InstallDictionary(settings, path); });
}

} // namespace verbalyn
