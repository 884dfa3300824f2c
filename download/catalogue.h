// The catalogue of downloadable dictionaries ("dictionaries.txt" in the server's download folder):
// its records, the parser of the file, and which records are installed languages already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace verbalyn {

class SpellSettings;

inline constexpr int kCatalogueFieldCapacity = 40; // units, terminator included
// A larger file is not read at all: it counts as no catalogue.
inline constexpr std::size_t kCatalogueLimit = 10000;

struct CatalogueEntry {
  DWORD size = 0;                           // bytes, as the catalogue states them
  WCHAR name[kCatalogueFieldCapacity] = {}; // display name, matched against installed languages
  WCHAR file[kCatalogueFieldCapacity] = {}; // name on the server and in the documents folder
};

// Parses a catalogue file. Each byte is the Latin-1 unit of its value; the text ends at its first
// NUL. Tokens are runs of other bytes than line feed, carriage return and comma; a token longer
// than 39 units is still one token, so that the fields behind it keep their places. The first
// token must be "dictlist" in any letter case, else there are no records; then every three
// tokens are a record: name, size (read as _wtol reads it, so a non-number is 0; of a longer
// token its first 39 units) and file. A partial record at the end is skipped, and so is a record
// whose name or file is longer than 39 units (neither fits its field, and a cut one names
// another language or file) or whose file is not a plain file name: the name becomes a local
// path. A text of more than kCatalogueLimit bytes gives no records.
std::vector<CatalogueEntry> ParseCatalogue(std::span<const std::uint8_t> text);

// A name that stays inside the folder it is joined to: not empty or ".", no separator ('/' or
// '\'), no "..", no drive (':'), no control character.
bool IsPlainFileName(std::u16string_view name);

// Whether the record's name is the display name of a language of `settings` (letter case ignored).
bool IsInstalled(const CatalogueEntry& entry, const SpellSettings& settings);

} // namespace verbalyn
