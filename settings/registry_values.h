// The registry steps the settings are read and written with: keys opened or made on the way, and
// texts that must fit their fields whole.
#pragma once

#include <string_view>

#include "platform/registry_api.h"
#include "platform/types.h"

namespace verbalyn {

// Opens `path` below `root`, making the keys that are missing; null on failure. The caller closes it.
[[nodiscard]] HKEY OpenOrCreateKey(HKEY root, LPCWSTR path);
// Writes `text` as REG_SZ with its terminator; true on success.
[[nodiscard]] bool WriteStringValue(HKEY key, LPCWSTR name, LPCWSTR text);
// What reading a text value gave.
enum class TextRead {
  Read,
  Missing,
  Empty,
  TooLong,    // longer than the field holds with its terminator
  Unreadable, // of a type that is not text, or the registry would not give it
};
// Reads a REG_SZ or REG_EXPAND_SZ value into `buffer` of `capacity` units, terminator included;
// `buffer` is untouched unless the answer is Read.
[[nodiscard]] TextRead ReadTextValue(HKEY key, LPCWSTR name, LPWSTR buffer, int capacity);
// Reads a text value into `buffer` of `capacity` units, terminator included, whatever its type.
// False, with `buffer` untouched, when the value is missing, empty or too long to fit whole.
[[nodiscard]] bool ReadStringValue(HKEY key, LPCWSTR name, LPWSTR buffer, int capacity);
// Reads a 4-byte value into `field`; a value that is missing or of another size leaves it as it is.
void ReadDwordValue(HKEY key, LPCWSTR name, DWORD& field);
// An option that is off unless set: 1 for a REG_DWORD holding 1, 0 when the value is missing or
// of another type, size or number.
DWORD ReadFlagValue(HKEY key, LPCWSTR name);
// Copies `text` into `buffer` of `capacity` units when it fits whole with its terminator; false,
// with `buffer` untouched, when it would be cut.
[[nodiscard]] bool CopyWhole(LPWSTR buffer, int capacity, std::u16string_view text);

} // namespace verbalyn
