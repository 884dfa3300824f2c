// The Markdown filter: code (spans, fenced and indented blocks), link and image targets,
// reference definitions, autolinks and the HTML inside blanked; the text, link texts, image
// descriptions and link titles kept.
#pragma once

#include <cstddef>

#include "filters/html_markup.h"
#include "filters/markup_filter.h"

namespace verbalyn::filters {

class MarkdownFilter final : public MarkupFilter {
public:
  void Blank(std::span<char> text, LineEnd end) override;

private:
  // What the start of a line makes of it: true when the whole line is code or a definition.
  bool BlankWholeLine(std::span<const char> line);
  void Inline(std::span<char> text);

  char fence_ = 0;               // inside fenced code: '`' or '~'
  std::size_t fenceLength_ = 0;  // and the length of its opening fence
  bool previousBlank_ = true;    // the line before was blank, or there was none
  bool indentedCode_ = false;    // the line before was indented code
  std::size_t listContent_ = 0;  // the column a list item's text starts at, 0 outside lists
  bool lineIsCode_ = false;      // the line in pieces is code
  bool lineStart_ = true;
  HtmlMarkup html_;
};

} // namespace verbalyn::filters
