// The HTML filter over its markup reader.
#include "filters/html_filter.h"

namespace verbalyn::filters {

void HtmlFilter::Blank(std::span<char> text, LineEnd end) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (markup_.Open() || text[i] == '<' || text[i] == '&')
      i = markup_.Blank(text, i);
    else
      ++i;
  }
  if (end == LineEnd::Here)
    markup_.EndLine();
}

} // namespace verbalyn::filters
