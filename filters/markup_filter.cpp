// The filter for each markup mode.
#include "filters/markup_filter.h"

#include "filters/html_filter.h"
#include "filters/markdown_filter.h"
#include "filters/tex_filter.h"

namespace verbalyn::filters {

// Decides where a long line may be cut and which filter reads a text; PieceCut returns a length,
// so "ab cd" gives 3 and the space stays with the earlier piece.
std::size_t PieceCut(std::string_view text) {
  const std::size_t space = text.find_last_of(" \t");
  return space == std::string_view::npos ? text.size() : space + 1;
}

std::unique_ptr<MarkupFilter> MakeMarkupFilter(MarkupMode mode) {
  switch (mode) {
  case MarkupMode::Text:
    return nullptr;
  case MarkupMode::Html:
    return std::make_unique<HtmlFilter>();
  case MarkupMode::Tex:
    return std::make_unique<TexFilter>();
  case MarkupMode::Markdown:
    return std::make_unique<MarkdownFilter>();
  }
  // Reached only by a value outside the four enumerators, which then counts as plain text.
  return nullptr;
}

} // namespace verbalyn::filters
