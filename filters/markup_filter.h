// A markup filter turns the markup of a text into spaces, one line at a time, before the text
// is checked: words inside markup are not checked, and every other character keeps its place.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "filters/markup_mode.h"

namespace verbalyn::filters {

// Whether the line ends with the text given, or goes on in the next call.
enum class LineEnd { Here, Later };

// Filters read engine text (one byte a character) and write nothing but spaces into it, so
// offsets stay offsets in characters of the original line and the length never changes. A
// filter carries its state from line to line (a comment, a tag, a math environment, a code
// block that goes on), so one filter reads one text, in order.
class MarkupFilter {
public:
  virtual ~MarkupFilter() = default;

  // Blanks the markup of one whole line, given without its line end (a '\r' left at its end
  // is taken as a space).
  void BlankLine(std::span<char> line) { Blank(line, LineEnd::Here); }

  // A line too long to hold at once comes in pieces, each but the last with LineEnd::Later.
  // A construct cut between two pieces may be misread; what is written is still only spaces.
  virtual void Blank(std::span<char> text, LineEnd end) = 0;
};

// Where a piece of a long line should end for Blank(..., LineEnd::Later): after its last space
// or tab, so that no command, tag or entity is split between two pieces; `text.size()` when it
// holds none (a piece without a space goes whole).
std::size_t PieceCut(std::string_view text);

// A new filter for a text written in `mode`; null for plain text, which has nothing to blank.
std::unique_ptr<MarkupFilter> MakeMarkupFilter(MarkupMode mode);

} // namespace verbalyn::filters
