// The HTML (and XML) filter: markup blanked, text and the values of alt and title kept.
#pragma once

#include "filters/html_markup.h"
#include "filters/markup_filter.h"

namespace verbalyn::filters {

class HtmlFilter final : public MarkupFilter {
public:
  void Blank(std::span<char> text, LineEnd end) override;

private:
  HtmlMarkup markup_;
};

} // namespace verbalyn::filters
