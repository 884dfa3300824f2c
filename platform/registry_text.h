// The registry's key tree and its text form: the registry export format ("Windows Registry Editor
// Version 5.00", [key] sections, "name"=value lines), which a person can read and edit. One file
// holds one root.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace verbalyn::device {

// Keys nest at most this deep below their root, and a key's name has at most this many units, as
// on the phone; a file that goes further is damaged (and is never walked deep enough to overflow).
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxKeyNameLength = 255;

struct RegistryValue {
  std::u16string name; // empty: the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
  bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
  std::u16string name;
  std::vector<RegistryValue> values;                              // in the order they were first set
  std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys; // by lower-cased name

  RegistryKey* Child(std::u16string_view name) const;
  RegistryKey& ChildOrNew(std::u16string_view name);
  RegistryValue* Value(std::u16string_view name);
  void SetValue(RegistryValue value);
  bool RemoveValue(std::u16string_view name);
  // Subkeys in enumeration order: by name, letter case ignored.
  std::vector<const RegistryKey*> SortedSubkeys() const;
  std::unique_ptr<RegistryKey> Clone() const;
  bool SameAs(const RegistryKey& other) const;
};

// What a parse of a root's file found damaged: the first fault, and how many lines were left out.
struct RegistryDamage {
  int line = 0; // of the first fault, counting from 1
  std::string reason;
  int skippedLines = 0;
  bool Found() const { return skippedLines > 0; }
};

// Parses the text of a root's file (UTF-8, or UTF-16 LE with its byte-order mark). `rootName` is
// the name every section must start with, such as "HKEY_CURRENT_USER". Damage stays where it is:
// a line that is not a header, a section, a value line, a comment or a blank line is left out
// alone (a value with its continuation lines), and a damaged section leaves out everything up to
// the next good one, whose key its values would not belong to. Everything else is read. A text
// without the header line, an empty one included, is damaged too. Never null.
[[nodiscard]] std::unique_ptr<RegistryKey>
ParseRegistryText(std::string_view text, std::u16string_view rootName, RegistryDamage& damage);

// The text of a root's tree, which ParseRegistryText reads back to the same tree.
std::string FormatRegistryText(const RegistryKey& root, std::u16string_view rootName);

// Key paths: components between backslashes, empty ones dropped.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

} // namespace verbalyn::device
