// Feeds arbitrary bytes to the dictionary catalogue's parser: it must never crash, and every
// record it keeps must have terminated fields, a name of at most 39 units and a file name that
// stays inside the documents folder.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "download/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbalyn;
  const auto entries = ParseCatalogue(std::span(data, size));
  // Every record takes three tokens of at least one byte and a separator between them.
  if (entries.size() > size / 6 + 1)
    std::abort();
  for (const CatalogueEntry& entry : entries) {
    const std::u16string_view name(entry.name, std::char_traits<char16_t>::length(entry.name));
    const std::u16string_view file(entry.file, std::char_traits<char16_t>::length(entry.file));
    if (name.empty() || name.size() >= kCatalogueFieldCapacity || file.size() >= kCatalogueFieldCapacity ||
        !IsPlainFileName(file))
      std::abort();
  }
  return 0;
}
