// Reading Markdown as CommonMark writes it, line by line; code spans end in their line.
#include "filters/markdown_filter.h"

#include "filters/line_characters.h"

namespace verbalyn::filters {

namespace {

constexpr std::size_t kTabStop = 4;
constexpr std::size_t kLongestScheme = 32;

struct Indent {
  std::size_t columns = 0; // tabs to the next multiple of four
  std::size_t length = 0;  // characters
};

Indent IndentOf(std::span<const char> line) {
  Indent indent;
  while (indent.length < line.size() && (line[indent.length] == ' ' || line[indent.length] == '\t')) {
    // A tab after one space goes from column 1 to column 4, so these two characters measure four
    // columns.
    indent.columns = line[indent.length] == '\t' ? (indent.columns / kTabStop + 1) * kTabStop : indent.columns + 1;
    ++indent.length;
  }
  return indent;
}

std::size_t RunLength(std::span<const char> text, std::size_t at, char c) {
  std::size_t end = at;
  while (end < text.size() && text[end] == c)
    ++end;
  return end - at;
}

// A fence of three or more ` or ~ after at most three columns of indent; a ` fence's info
// string holds no `.
bool IsFence(std::span<const char> line, const Indent& indent, char& fence, std::size_t& length) {
  if (indent.columns > 3 || indent.length >= line.size())
    return false;
  const char c = line[indent.length];
  if (c != '`' && c != '~')
    return false;
  const std::size_t run = RunLength(line, indent.length, c);
  if (run < 3)
    return false;
  if (c == '`') {
    for (std::size_t i = indent.length + run; i < line.size(); ++i) {
      if (line[i] == '`')
        return false;
    }
  }
  // Written on success only: BlankWholeLine passes in its own fence_ and fenceLength_, which a
  // line that is no fence must leave alone.
  fence = c;
  length = run;
  return true;
}

// [label]: destination, after at most three columns of indent. [^note]: is a footnote, text.
bool IsReferenceDefinition(std::span<const char> line, const Indent& indent) {
  std::size_t i = indent.length;
  if (indent.columns > 3 || i >= line.size() || line[i] != '[' || i + 1 >= line.size() || line[i + 1] == '^')
    return false;
  std::size_t close = i + 1;
  while (close < line.size() && line[close] != ']') {
    if (line[close] == '[')
      return false;
    // An escaped bracket does not end the label. The step may pass the end of the line, which the
    // test after the loop catches.
    close += line[close] == '\\' ? 2 : 1;
  }
  if (close + 1 >= line.size() || close == i + 1 || line[close + 1] != ':')
    return false;
  std::size_t destination = close + 2;
  while (destination < line.size() && IsLineSpace(line[destination]))
    ++destination;
  return destination < line.size();
}

// The column the text of a list item starts at ("- ", "* ", "+ ", "1. ", "1) "), 0 for no item.
std::size_t ListItemContent(std::span<const char> line, const Indent& indent) {
  std::size_t i = indent.length;
  if (i >= line.size())
    return 0;
  std::size_t marker = 0;
  if (line[i] == '-' || line[i] == '*' || line[i] == '+') {
    marker = 1;
  } else {
    while (marker < 9 && i + marker < line.size() && IsAsciiDigit(line[i + marker]))
      ++marker;
    if (marker == 0 || i + marker >= line.size() || (line[i + marker] != '.' && line[i + marker] != ')'))
      return 0;
    ++marker;
  }
  const std::size_t after = i + marker;
  if (after < line.size() && line[after] != ' ' && line[after] != '\t')
    return 0;
  std::size_t spaces = 0;
  while (after + spaces < line.size() && line[after + spaces] == ' ')
    ++spaces;
  // Behind more than four spaces the text is indented code, and the item's content starts one
  // column after the marker; an empty item or a tab counts as one space as well. Three spaces
  // after "1." give 0 + 2 + 3 = 5, a lone "-" gives 2.
  if (spaces == 0 || spaces > 4 || after + spaces >= line.size())
    spaces = 1;
  return indent.columns + marker + spaces;
}

// <scheme:...> or <local@domain>: its length, '<' and '>' included; 0 for neither.
std::size_t AutolinkLength(std::span<const char> text, std::size_t at) {
  std::size_t i = at + 1;
  if (i < text.size() && IsAsciiLetter(text[i])) {
    std::size_t scheme = i + 1;
    while (scheme < text.size() && scheme - i < kLongestScheme &&
           (IsAsciiLetter(text[scheme]) || IsAsciiDigit(text[scheme]) || text[scheme] == '+' ||
            text[scheme] == '.' || text[scheme] == '-'))
      ++scheme;
    if (scheme < text.size() && text[scheme] == ':' && scheme - i >= 2) {
      for (std::size_t end = scheme + 1; end < text.size(); ++end) {
        if (text[end] == '>')
          return end + 1 - at;
        if (IsLineSpace(text[end]) || text[end] == '<')
          return 0;
      }
      return 0;
    }
  }
  // An address needs exactly one '@' with something on both sides: a@b between the angle brackets
  // gives 5, while @b and a@ give 0.
  bool at_sign = false;
  for (std::size_t end = i; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '>')
      return at_sign && end > i + 1 && text[end - 1] != '@' ? end + 1 - at : 0;
    if (c == '@') {
      if (at_sign || end == i)
        return 0;
      at_sign = true;
    } else if (IsLineSpace(c) || c == '<' || c == '\\' || c == '"' || c == '(' || c == ')' || c == ',' ||
               c == ';' || c == ':' || c == '[' || c == ']') {
      return 0;
    }
  }
  return 0;
}

// The end of the code span whose opening run of backticks is at `at`, or 0 when the line does
// not close it.
std::size_t CodeSpanEnd(std::span<const char> text, std::size_t at, std::size_t run) {
  for (std::size_t i = at + run; i < text.size();) {
    // A run is compared and skipped whole, so backticks inside a longer run do not close the span:
    // after an opening run of two, a run of three is passed over and the next run of two ends it.
    const std::size_t closing = RunLength(text, i, '`');
    if (closing == run)
      return i + run;
    i += closing == 0 ? 1 : closing;
  }
  return 0;
}

// Blanks the target of an inline link or image, "(destination "title")" at `open`, keeping the
// title's text, and returns its end; 0 (nothing blanked) when none is there.
std::size_t BlankLinkTarget(std::span<char> text, std::size_t open) {
  std::size_t i = open + 1;
  while (i < text.size() && IsLineSpace(text[i]))
    ++i;
  if (i < text.size() && text[i] == '<') {
    ++i;
    while (i < text.size() && text[i] != '>' && text[i] != '<')
      ++i;
    if (i >= text.size() || text[i] != '>')
      return 0;
    ++i;
  } else {
    // Counts the inner '(' still open. A ')' met at depth 0 closes the target itself: in (a(b)c)
    // the first ')' takes the depth from 1 to 0 and the second, at index 6, ends the destination.
    int depth = 0;
    while (i < text.size() && !IsLineSpace(text[i])) {
      if (text[i] == '\\') {
        i += 2;
        continue;
      }
      if (text[i] == '(')
        ++depth;
      else if (text[i] == ')' && depth-- == 0)
        break;
      ++i;
    }
  }
  while (i < text.size() && IsLineSpace(text[i]))
    ++i;
  std::size_t titleStart = 0, titleEnd = 0;
  if (i < text.size() && (text[i] == '"' || text[i] == '\'' || text[i] == '(')) {
    const char closer = text[i] == '(' ? ')' : text[i];
    titleStart = i + 1;
    for (titleEnd = titleStart; titleEnd < text.size() && text[titleEnd] != closer;)
      titleEnd += text[titleEnd] == '\\' ? 2 : 1;
    if (titleEnd >= text.size())
      return 0;
    i = titleEnd + 1;
    while (i < text.size() && IsLineSpace(text[i]))
      ++i;
  }
  if (i >= text.size() || text[i] != ')')
    return 0;
  // Nothing has been blanked up to here, so each failed test above leaves the line as it was. For
  // (u "hi") the ranges 0 to 4 and 6 to 8 are blanked, hi stays and 8 is returned.
  if (titleEnd > titleStart) {
    BlankRange(text, open, titleStart);
    BlankRange(text, titleEnd, i + 1);
  } else {
    BlankRange(text, open, i + 1);
  }
  return i + 1;
}

} // namespace

// Decides from the start of a line whether all of it is blanked. It carries the fence, list and
// indented-code state from line to line, so it must run once for each line, in order.
bool MarkdownFilter::BlankWholeLine(std::span<const char> line) {
  const bool blank = IsBlankLine(line);
  bool whole = false;
  if (fence_ != 0) {
    const Indent indent = IndentOf(line);
    char fence;
    std::size_t length;
    // The closing fence needs the same character, at least the opening length and nothing but
    // spaces behind it. It is blanked itself, like the lines before it.
    if (IsFence(line, indent, fence, length) && fence == fence_ && length >= fenceLength_ &&
        IsBlankLine(line.subspan(indent.length + length)))
      fence_ = 0;
    return true;
  }
  if (blank) {
    html_.CloseTag();
  } else if (!html_.Open()) {
    const Indent indent = IndentOf(line);
    const std::size_t item = ListItemContent(line, indent);
    // Without a blank line before it, a less indented line may still continue the item's
    // paragraph, so listContent_ is kept.
    if (previousBlank_ && item == 0 && indent.columns < listContent_)
      listContent_ = 0; // a paragraph outside the list ends it
    // The indent is measured from the list's text: after "- a" code needs 2 + 4 = 6 columns,
    // outside a list 4. Directly after a line of text such an indent only continues the paragraph,
    // hence the need for a blank line or code before it.
    if (indent.columns >= listContent_ + 4 && (previousBlank_ || indentedCode_)) {
      whole = true;
      indentedCode_ = true;
    } else if (IsFence(line, indent, fence_, fenceLength_) || IsReferenceDefinition(line, indent)) {
      whole = true;
    } else if (item != 0) {
      listContent_ = item;
    }
    if (!whole)
      indentedCode_ = false;
  }
  previousBlank_ = blank;
  return whole;
}

void MarkdownFilter::Inline(std::span<char> text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (html_.Open()) {
      i = html_.Blank(text, i);
      continue;
    }
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (c == '\\') {
      i += 2;
    } else if (c == '`') {
      const std::size_t run = RunLength(text, i, '`');
      const std::size_t end = CodeSpanEnd(text, i, run);
      if (end != 0)
        BlankRange(text, i, end);
      // Without a closing run the whole run is skipped; going on one character later would offer
      // its tail as a shorter opening run.
      i = end != 0 ? end : i + run;
    } else if (c == '<') {
      // Tried before the HTML reader, which would read a scheme as a tag name. A '<' that begins
      // neither is stepped over as one character.
      const std::size_t autolink = AutolinkLength(text, i);
      BlankRange(text, i, i + autolink);
      i = autolink != 0 ? i + autolink : html_.Blank(text, i);
    } else if (c == '&') {
      i = html_.Blank(text, i);
    } else if (c == ']' && next == '(') {
      const std::size_t end = BlankLinkTarget(text, i + 1);
      i = end != 0 ? end : i + 1;
    } else if (c == ']' && next == '[') {
      // The label in the second brackets is blanked together with them, also when it is empty; the
      // text in the first brackets stays.
      std::size_t close = i + 2;
      while (close < text.size() && text[close] != ']' && text[close] != '[')
        ++close;
      if (close < text.size() && text[close] == ']')
        BlankRange(text, i + 1, close + 1);
      i = close < text.size() && text[close] == ']' ? close + 1 : i + 1;
    } else {
      ++i;
    }
  }
}

void MarkdownFilter::Blank(std::span<char> text, LineEnd end) {
  // The kind of a line is decided on its first piece and kept in lineIsCode_ for the rest, since a
  // later piece no longer shows the indent or the fence.
  if (lineStart_)
    lineIsCode_ = BlankWholeLine(text);
  if (lineIsCode_)
    BlankRange(text, 0, text.size());
  else
    Inline(text);
  lineStart_ = end == LineEnd::Here;
  if (lineStart_)
    html_.EndLine();
}

} // namespace verbalyn::filters
