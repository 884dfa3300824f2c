// The registry calls over the three roots' stores.
#include <filesystem>
#include <map>

#include "platform/device_state.h"
#include "platform/host_browser.h"
#include "platform/registry_api.h"
#include "platform/registry_store.h"

using verbalyn::device::Device;
using verbalyn::device::RegistryKey;
using verbalyn::device::RegistryStore;
using verbalyn::device::RegistryValue;

namespace {

// Each registry call turns its handle into a root and a path of key names, then walks that path
// afresh inside the store's Read or Change. A handle holds no pointer into a tree, so when its key
// has been deleted the calls that look it up answer ERROR_FILE_NOT_FOUND. Calls that write refuse
// the classes root before they reach a store. Their Change callbacks return whether the tree was
// altered and pass errors out through a captured variable, which must be checked before the result
// of Change itself.
enum Root { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2 };

// What a handle stands for. The path runs from the root, not from the key it was opened under, and
// is empty for the root itself. A key deleted and made again at the same path is reached by the
// old handle.
struct OpenKey {
  Root root = kCurrentUser;
  std::vector<std::u16string> path;
};

std::u16string Widen(const std::string& text) {
  std::u16string out;
  // Each byte becomes one unit of the same value. Reading it as unsigned keeps 0xE9 from being
  // sign-extended to 0xFFE9 where char is signed.
  for (unsigned char c : text)
    out.push_back(c);
  return out;
}

// Holds the stores, the table of open handles and the write fault hook of one device. `mutex_`
// guards only the handle table and `faultMutex` only the hook; neither is held while a store is
// read or changed.
class RegistryService {
public:
  explicit RegistryService(Device& device) {
    const std::string dir = device.dataDirectory() + "/registry";
    // The error code overload does not report a failure by throwing; the stores are set up whether
    // or not the folder could be made.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    stores_[kClassesRoot] =
        std::make_unique<RegistryStore>(dir + "/HKEY_CLASSES_ROOT.reg", u"HKEY_CLASSES_ROOT");
    stores_[kCurrentUser] =
        std::make_unique<RegistryStore>(dir + "/HKEY_CURRENT_USER.reg", u"HKEY_CURRENT_USER");
    stores_[kLocalMachine] =
        std::make_unique<RegistryStore>(dir + "/HKEY_LOCAL_MACHINE.reg", u"HKEY_LOCAL_MACHINE");
    // Without a file of its own, the classes root names the host's browser as the web's opener.
    const std::string browser = verbalyn::device::HostBrowserCommand();
    if (!browser.empty()) {
      auto tree = std::make_unique<RegistryKey>();
      RegistryKey& command =
          tree->ChildOrNew(u"http").ChildOrNew(u"Shell").ChildOrNew(u"Open").ChildOrNew(u"Command");
      const std::u16string line = Widen(browser) + u" %1";
      RegistryValue value{u"", REG_SZ, {}};
      // Registry text is kept as bytes, low byte first: 'A' is stored as 41 00. The two zero bytes
      // after the loop are the terminator, which counts as part of the data.
      for (char16_t c : line) {
        value.data.push_back(static_cast<BYTE>(c & 0xFF));
        value.data.push_back(static_cast<BYTE>(c >> 8));
      }
      value.data.push_back(0);
      value.data.push_back(0);
      command.SetValue(value);
      stores_[kClassesRoot]->SetDefaultTree(std::move(tree));
    }
  }

  RegistryStore& Store(Root root) { return *stores_[root]; }

  std::mutex faultMutex;
  std::function<bool(std::u16string_view)> writeFault;

  bool WriteFails(std::u16string_view name) {
    // The hook runs with the lock held, so it must not call RegSetValueExW or
    // SetRegistryWriteFault: either would lock the same mutex again on the same thread.
    std::lock_guard guard(faultMutex);
    return writeFault && writeFault(name);
  }

  // Copies the entry out, so the caller goes on without the lock and is not disturbed if another
  // thread closes the handle meanwhile.
  bool Resolve(HKEY key, OpenKey& out) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
      // The low digit of a predefined handle is its Root value: 0x80000001 & 0xF gives 1,
      // kCurrentUser. These handles are never entered in the table.
      out = OpenKey{static_cast<Root>(reinterpret_cast<ULONG_PTR>(key) & 0xF), {}};
      return true;
    }
    std::lock_guard guard(mutex_);
    auto it = open_.find(key);
    if (it == open_.end())
      return false;
    out = it->second;
    return true;
  }

  HKEY Add(OpenKey key) {
    std::lock_guard guard(mutex_);
    // Counting from 1 keeps handles from being null: the first is 0x10, the second 0x20. The
    // counter moves on with each key, so closing a handle does not give its value to the next one.
    HKEY handle = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(next_++) << 4);
    open_[handle] = std::move(key);
    return handle;
  }

  bool Remove(HKEY key) {
    std::lock_guard guard(mutex_);
    return open_.erase(key) != 0;
  }

private:
  std::unique_ptr<RegistryStore> stores_[3];
  std::mutex mutex_;
  std::map<HKEY, OpenKey> open_;
  ULONG_PTR next_ = 1;
};

RegistryService& Registry() { return verbalyn::device::ServiceOf<RegistryService>(Device::Get()); }

// An empty path gives the root itself, and the first missing name ends the walk with null. The
// pointer is meant for use inside the Read or Change callback that supplied the root.
const RegistryKey* Walk(const RegistryKey& root, const std::vector<std::u16string>& path) {
  const RegistryKey* key = &root;
  for (const auto& part : path) {
    key = key->Child(part);
    if (key == nullptr)
      return nullptr;
  }
  return key;
}

RegistryKey* Walk(RegistryKey& root, const std::vector<std::u16string>& path) {
  // The cast only gives back the write access that the caller's root already had.
  return const_cast<RegistryKey*>(Walk(static_cast<const RegistryKey&>(root), path));
}

// Serves key names and value names alike. An empty name passes, 16383 units is the longest
// allowed, and a line break anywhere refuses the name.
bool NameIsValid(std::u16string_view name) {
  if (name.size() > 16383)
    return false;
  for (char16_t c : name)
    if (c == u'\r' || c == u'\n')
      return false;
  return true;
}

// Makes a null name or subkey the same as an empty one, so the callers need no null checks of
// their own.
std::u16string Text(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

} // namespace

// The options and access rights are ignored and not kept with the handle; whether a key can be
// written depends on its root alone.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!Registry().Resolve(key, base))
    return ERROR_INVALID_HANDLE;
  // With no parts the path stays that of `key`, and the caller gets a second handle to the same
  // key, to be closed separately.
  for (auto& part : verbalyn::device::SplitKeyPath(Text(subKey)))
    base.path.push_back(std::move(part));
  bool exists = false;
  Registry().Store(base.root).Read(
      [&](const RegistryKey& root) { exists = Walk(root, base.path) != nullptr; });
  if (!exists)
    return ERROR_FILE_NOT_FOUND;
  *result = Registry().Add(std::move(base));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!Registry().Resolve(key, base))
    return ERROR_INVALID_HANDLE;
  if (base.root == kClassesRoot)
    return ERROR_ACCESS_DENIED;
  const auto parts = verbalyn::device::SplitKeyPath(Text(subKey));
  for (const auto& part : parts)
    if (part.size() > verbalyn::device::kMaxKeyNameLength || !NameIsValid(part))
      return ERROR_INVALID_PARAMETER;
  // The limit is on the depth from the root: a key three levels down and a subkey path of two
  // parts count as five.
  if (base.path.size() + parts.size() > verbalyn::device::kMaxKeyDepth)
    return ERROR_INVALID_PARAMETER;
  for (const auto& part : parts)
    base.path.push_back(part);
  LONG error = ERROR_SUCCESS;
  bool created = false;
  const bool written = Registry().Store(base.root).Change([&](RegistryKey& root) {
    // Only the part of the path that `key` stood for is walked here: with five names of which two
    // are new parts, the first three. That key has to exist already and is not made again if it
    // has gone.
    RegistryKey* at =
        Walk(root, std::vector<std::u16string>(base.path.begin(),
                                               base.path.end() - static_cast<std::ptrdiff_t>(parts.size())));
    if (at == nullptr) {
      error = ERROR_FILE_NOT_FOUND; // the key it was asked under has gone
      return false;
    }
    for (const auto& part : parts) {
      // One missing level is enough for REG_CREATED_NEW_KEY. When all exist, `created` stays false
      // and the callback reports nothing to save.
      if (at->Child(part) == nullptr)
        created = true;
      at = &at->ChildOrNew(part);
    }
    return created;
  });
  // The callback returns false both for a missing key and for an unchanged tree, so only `error`
  // tells the two apart.
  if (error != ERROR_SUCCESS)
    return error;
  if (!written)
    return ERROR_WRITE_FAULT;
  if (disposition != nullptr)
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = Registry().Add(std::move(base));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // The roots are not in the handle table; without this test closing one would answer
  // ERROR_INVALID_HANDLE.
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    return ERROR_SUCCESS;
  return Registry().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, BYTE* data, LPDWORD size) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr)
    return ERROR_INVALID_PARAMETER;
  LONG result = ERROR_SUCCESS;
  Registry().Store(open.root).Read([&](const RegistryKey& root) {
    const RegistryKey* at = Walk(root, open.path);
    if (at == nullptr) {
      result = ERROR_FILE_NOT_FOUND;
      return;
    }
    // Value has no const form, hence the cast; the value is only read here.
    const RegistryValue* value = const_cast<RegistryKey*>(at)->Value(Text(name));
    if (value == nullptr) {
      result = ERROR_FILE_NOT_FOUND;
      return;
    }
    // Set before the size is checked, so a caller whose buffer is too small still learns the type.
    if (type != nullptr)
      *type = value->type;
    const auto needed = static_cast<DWORD>(value->data.size());
    if (data != nullptr) {
      // A text of two units takes 6 bytes with its terminator; a buffer of 4 gets ERROR_MORE_DATA
      // and a size of 6.
      if (*size < needed) {
        *size = needed;
        result = ERROR_MORE_DATA;
        return;
      }
      std::copy(value->data.begin(), value->data.end(), data);
    }
    if (size != nullptr)
      *size = needed;
  });
  return result;
}

// Whether writing `next` over `stored` would change anything a reader can see. Texts compare
// without their terminators, which the file's text form does not keep.
static bool SameValue(const RegistryValue& stored, const RegistryValue& next) {
  // Letter case counts here, so writing a value under a respelled name is treated as a change.
  if (stored.name != next.name || stored.type != next.type)
    return false;
  if (next.type != REG_SZ && next.type != REG_EXPAND_SZ)
    return stored.data == next.data;
  auto text = [](const std::vector<BYTE>& data) {
    // An odd last byte is left out first, so that zeros are taken off in whole units: 48 00 69 00
    // 00 00 becomes 48 00 69 00.
    std::size_t size = data.size() & ~std::size_t{1};
    while (size >= 2 && data[size - 1] == 0 && data[size - 2] == 0)
      size -= 2;
    return std::vector<BYTE>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
  };
  // The trimming hides an odd last byte, so the parity is compared too: 6 and 7 bytes of the same
  // text differ.
  return text(stored.data) == text(next.data) && (stored.data.size() & 1) == (next.data.size() & 1);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  if (open.root == kClassesRoot)
    return ERROR_ACCESS_DENIED;
  // Null data with size 0 stores an empty value. The largest value accepted is 1048576 bytes.
  if ((data == nullptr && size != 0) || !NameIsValid(Text(name)) || size > (1u << 20))
    return ERROR_INVALID_PARAMETER;
  // Asked before the store is touched, so a chosen fault leaves the old value in place, and it
  // strikes even when the new value equals the stored one.
  if (Registry().WriteFails(Text(name)))
    return ERROR_WRITE_FAULT;
  LONG error = ERROR_SUCCESS;
  const bool written = Registry().Store(open.root).Change([&](RegistryKey& root) {
    RegistryKey* at = Walk(root, open.path);
    if (at == nullptr) {
      error = ERROR_FILE_NOT_FOUND;
      return false;
    }
    RegistryValue value{Text(name), type, std::vector<BYTE>(data, data + size)};
    if (const RegistryValue* stored = at->Value(value.name); stored != nullptr && SameValue(*stored, value))
      return false; // already so: no file to rewrite
    at->SetValue(std::move(value));
    return true;
  });
  if (error != ERROR_SUCCESS)
    return error;
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  if (open.root == kClassesRoot)
    return ERROR_ACCESS_DENIED;
  LONG error = ERROR_SUCCESS;
  const bool written = Registry().Store(open.root).Change([&](RegistryKey& root) {
    RegistryKey* at = Walk(root, open.path);
    // A key that has gone and a value that was never there give the same answer.
    if (at == nullptr || !at->RemoveValue(Text(name))) {
      error = ERROR_FILE_NOT_FOUND;
      return false;
    }
    return true;
  });
  if (error != ERROR_SUCCESS)
    return error;
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  if (open.root == kClassesRoot)
    return ERROR_ACCESS_DENIED;
  const auto parts = verbalyn::device::SplitKeyPath(Text(subKey));
  // Without parts the call would name the open key itself, which cannot be deleted this way; the
  // code below also needs a last part to take.
  if (parts.empty())
    return ERROR_INVALID_PARAMETER;
  LONG error = ERROR_SUCCESS;
  const bool written = Registry().Store(open.root).Change([&](RegistryKey& root) {
    std::vector<std::u16string> parentPath = open.path;
    // The parent is the open key's path plus all parts but the last: from Software, "A\B" looks
    // for B under Software\A.
    parentPath.insert(parentPath.end(), parts.begin(), parts.end() - 1);
    RegistryKey* parent = Walk(root, parentPath);
    RegistryKey* target = parent != nullptr ? parent->Child(parts.back()) : nullptr;
    if (target == nullptr) {
      error = ERROR_FILE_NOT_FOUND;
      return false;
    }
    if (!target->subkeys.empty()) {
      error = ERROR_ACCESS_DENIED; // only a key without subkeys is deleted
      return false;
    }
    // The map of subkeys is keyed by the lowered name, so the name is lowered before erasing.
    // Handles open on the deleted key stay in the table until they are closed.
    parent->subkeys.erase(verbalyn::device::Lower(parts.back()));
    return true;
  });
  if (error != ERROR_SUCCESS)
    return error;
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptor,
                      FILETIME* lastWriteTime) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  LONG result = ERROR_SUCCESS;
  Registry().Store(open.root).Read([&](const RegistryKey& root) {
    const RegistryKey* at = Walk(root, open.path);
    if (at == nullptr) {
      result = ERROR_FILE_NOT_FOUND;
      return;
    }
    // A key without subkeys or values reports zeros. Name lengths are in units but data is in
    // bytes: a text of three units with its terminator counts as 8.
    DWORD longestKey = 0, longestName = 0, longestData = 0;
    for (const auto& [lower, child] : at->subkeys)
      longestKey = std::max(longestKey, static_cast<DWORD>(child->name.size()));
    for (const auto& value : at->values) {
      longestName = std::max(longestName, static_cast<DWORD>(value.name.size()));
      longestData = std::max(longestData, static_cast<DWORD>(value.data.size()));
    }
    // Keys have no class, so an empty one is answered. `classLength` is read as the buffer's size
    // here and must not be zeroed before that.
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
      keyClass[0] = 0;
    if (classLength != nullptr)
      *classLength = 0;
    if (subKeys != nullptr)
      *subKeys = static_cast<DWORD>(at->subkeys.size());
    if (maxSubKeyLength != nullptr)
      *maxSubKeyLength = longestKey;
    if (maxClassLength != nullptr)
      *maxClassLength = 0;
    if (values != nullptr)
      *values = static_cast<DWORD>(at->values.size());
    if (maxValueNameLength != nullptr)
      *maxValueNameLength = longestName;
    if (maxValueLength != nullptr)
      *maxValueLength = longestData;
    if (securityDescriptor != nullptr)
      *securityDescriptor = 0;
    // No write time is kept for keys; callers get zero and cannot use it to detect changes.
    if (lastWriteTime != nullptr)
      *lastWriteTime = FILETIME{0, 0};
  });
  return result;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, FILETIME* lastWriteTime) {
  OpenKey open;
  if (!Registry().Resolve(key, open))
    return ERROR_INVALID_HANDLE;
  if (name == nullptr || nameLength == nullptr)
    return ERROR_INVALID_PARAMETER;
  LONG result = ERROR_SUCCESS;
  Registry().Store(open.root).Read([&](const RegistryKey& root) {
    const RegistryKey* at = Walk(root, open.path);
    if (at == nullptr) {
      result = ERROR_FILE_NOT_FOUND;
      return;
    }
    // The index counts in the list as it is at this call. With A, B and C, deleting A moves B to
    // index 0, so going on with index 1 would skip B.
    const auto sorted = at->SortedSubkeys();
    if (index >= sorted.size()) {
      result = ERROR_NO_MORE_ITEMS;
      return;
    }
    const std::u16string& found = sorted[index]->name;
    // The terminator needs room too: "Mail" takes a buffer of 5. When it is too small, the name
    // and `nameLength` are left as they were.
    if (*nameLength < found.size() + 1) {
      result = ERROR_MORE_DATA;
      return;
    }
    std::copy(found.begin(), found.end(), name);
    name[found.size()] = 0;
    *nameLength = static_cast<DWORD>(found.size());
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
      keyClass[0] = 0;
    if (classLength != nullptr)
      *classLength = 0;
    if (lastWriteTime != nullptr)
      *lastWriteTime = FILETIME{0, 0};
  });
  return result;
}

namespace verbalyn::device {
void SetRegistryWriteFault(std::function<bool(std::u16string_view valueName)> fails) {
  // WriteFails holds this mutex while the hook runs, so a hook in use on another thread finishes
  // before it is replaced. The hook belongs to the current device's service.
  std::lock_guard guard(Registry().faultMutex);
  Registry().writeFault = std::move(fails);
}
} // namespace verbalyn::device
