// Feeds arbitrary lines to the markup filters: whatever the markup, open or broken, a filter
// must keep each line's length and write nothing but spaces into it, line by line or in pieces.
// The first byte chooses the filter, the second the length of the pieces long lines come in.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "filters/markup_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbalyn::filters;
  if (size < 2)
    return 0;
  constexpr MarkupMode kModes[] = {MarkupMode::Html, MarkupMode::Tex, MarkupMode::Markdown};
  auto filter = MakeMarkupFilter(kModes[data[0] % 3]);
  const std::size_t piece = data[1] == 0 ? SIZE_MAX : data[1];
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    std::string blanked = line;
    for (std::size_t from = 0; from < blanked.size() || from == 0;) {
      const std::size_t length = std::min(piece, blanked.size() - from);
      const bool last = from + length >= blanked.size();
      filter->Blank(std::span<char>(blanked.data() + from, length), last ? LineEnd::Here : LineEnd::Later);
      from += length;
      if (last)
        break;
    }
    if (blanked.size() != line.size())
      std::abort();
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (blanked[i] != line[i] && blanked[i] != ' ')
        std::abort();
    }
    start = end + 1;
  }
  return 0;
}
