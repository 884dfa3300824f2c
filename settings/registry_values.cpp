// Registry steps of the settings.
#include "settings/registry_values.h"

#include <string_view>
#include <vector>

namespace verbalyn {

// RegCreateKeyExW opens an existing key as readily as it makes a new one, so callers need not tell
// the two cases apart; `disposition` would say which happened and is ignored.
HKEY OpenOrCreateKey(HKEY root, LPCWSTR path) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

bool WriteStringValue(HKEY key, LPCWSTR name, LPCWSTR text) {
  const std::u16string_view value(text);
  // The registry wants bytes, terminator counted: "English" gives (7 + 1) * 2 = 16.
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

namespace {

// Reads into its own array and hands the text to CopyWhole only at the very end, which is what
// keeps `buffer` untouched on every other answer.
TextRead ReadText(HKEY key, LPCWSTR name, LPWSTR buffer, int capacity, bool textTypesOnly) {
  if (capacity <= 0)
    return TextRead::TooLong;
  // One unit more than the field holds, so that a text without its terminator that fills the
  // field exactly is still seen whole, and a longer one is seen as too long.
  std::vector<WCHAR> units(static_cast<std::size_t>(capacity) + 1, 0);
  DWORD type = REG_NONE;
  // In bytes: a capacity of 260 gives 261 units, so 522.
  auto size = static_cast<DWORD>(units.size() * sizeof(WCHAR));
  const LONG result =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(units.data()), &size);
  if (result == ERROR_FILE_NOT_FOUND)
    return TextRead::Missing;
  if (result == ERROR_MORE_DATA)
    return TextRead::TooLong;
  if (result != ERROR_SUCCESS || (textTypesOnly && type != REG_SZ && type != REG_EXPAND_SZ))
    return TextRead::Unreadable;
  // The stored text may end with a terminator or without one, so the length stops at the first
  // zero or at the last whole unit read; an odd final byte is dropped by the division.
  std::size_t length = 0;
  const std::size_t read = size / sizeof(WCHAR);
  while (length < read && units[length] != 0)
    ++length;
  if (length == 0)
    return TextRead::Empty;
  return CopyWhole(buffer, capacity, std::u16string_view(units.data(), length)) ? TextRead::Read
                                                                                : TextRead::TooLong;
}

} // namespace

TextRead ReadTextValue(HKEY key, LPCWSTR name, LPWSTR buffer, int capacity) {
  return ReadText(key, name, buffer, capacity, true);
}

bool ReadStringValue(HKEY key, LPCWSTR name, LPWSTR buffer, int capacity) {
  return ReadText(key, name, buffer, capacity, false) == TextRead::Read;
}

void ReadDwordValue(HKEY key, LPCWSTR name, DWORD& field) {
  DWORD value = 0;
  DWORD type = REG_NONE;
  DWORD size = sizeof(value);
  // The type is not looked at, only the size. Reading into a local keeps a failed or short read
  // away from `field`.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      size == sizeof(value))
    field = value;
}

DWORD ReadFlagValue(HKEY key, LPCWSTR name) {
  DWORD value = 0;
  DWORD type = REG_NONE;
  DWORD size = sizeof(value);
  const bool read =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
  return read && type == REG_DWORD && size == sizeof(value) && value == 1 ? 1 : 0;
}

bool CopyWhole(LPWSTR buffer, int capacity, std::u16string_view text) {
  // `>=` keeps one unit for the terminator: 259 characters fit a capacity of 260, 260 do not.
  // Testing `capacity` first keeps a negative one from turning into a huge unsigned number.
  if (capacity <= 0 || text.size() >= static_cast<std::size_t>(capacity))
    return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    buffer[i] = text[i];
  buffer[text.size()] = 0;
  return true;
}

} // namespace verbalyn
