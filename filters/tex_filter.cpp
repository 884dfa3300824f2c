// Reading TeX markup: a few states carried from line to line, and short looks ahead in a line.
#include "filters/tex_filter.h"

#include <string_view>

#include "filters/line_characters.h"
#include "filters/tex_commands.h"

namespace verbalyn::filters {

namespace {

// Blanks LaTeX markup in place with a small state machine. The loop in Blank hands the current
// position to the reader for the state in force; that reader writes spaces and returns where the
// next one takes over. Plain text leads to commands, and these open arguments, math or verbatim
// text, each of which ends in its own reader. The state outlives the call, so lines and pieces
// must come in order.
bool IsCommandLetter(char c) { return IsAsciiLetter(c) || c == '@'; }

std::size_t SkipSpaces(std::span<const char> text, std::size_t at) {
  while (at < text.size() && IsLineSpace(text[at]))
    ++at;
  return at;
}

// The {name} at `at` (after spaces), as [open, close) of the braces; false when the line
// holds no such group.
bool GroupAt(std::span<const char> text, std::size_t at, std::size_t& open, std::size_t& close) {
  open = SkipSpaces(text, at);
  if (open >= text.size() || text[open] != '{')
    return false;
  for (close = open + 1; close < text.size(); ++close) {
    if (text[close] == '}')
      return true;
    // Only a plain name counts as a group; a nested brace or a command inside it rejects it.
    // `close` is meaningful only when the result is true.
    if (text[close] == '{' || text[close] == '\\')
      return false;
  }
  return false;
}

// The length of \end{name} at `at`, 0 when another text is there.
std::size_t EndOfEnvironment(std::span<const char> text, std::size_t at, std::string_view name) {
  constexpr std::string_view kEnd = "\\end";
  // `at` must not lie beyond the end of the text, or this unsigned difference would wrap.
  if (text.size() - at < kEnd.size() || std::string_view(text.data() + at, kEnd.size()) != kEnd)
    return 0;
  std::size_t open, close;
  if (!GroupAt(text, at + kEnd.size(), open, close))
    return 0;
  if (std::string_view(text.data() + open + 1, close - open - 1) != name)
    return 0;
  // Spaces before the brace are included: "\end {verbatim}" gives 15.
  return close + 1 - at;
}

// \verb|...| and \lstinline[...]{...}: from the delimiter at `at` to its match in the line.
std::size_t SkipInlineVerbatim(std::span<char> text, std::size_t at) {
  if (at < text.size() && text[at] == '[') {
    while (at < text.size() && text[at] != ']')
      text[at++] = ' ';
    if (at < text.size())
      text[at++] = ' ';
  }
  if (at >= text.size())
    return at;
  const char closer = text[at] == '{' ? '}' : text[at];
  std::size_t end = at + 1;
  while (end < text.size() && text[end] != closer)
    ++end;
  // Steps past the closer, or stops at the end of the text when there is none, so an unmatched
  // delimiter never reaches into the next line.
  end = std::min(end + 1, text.size());
  BlankRange(text, at, end);
  return end;
}

} // namespace

// environmentEnd_ may keep an old name, since it is read only in the states that set it anew.
void TexFilter::ParagraphEnds() {
  math_ = Math::None;
  afterCommand_ = false;
  argumentsLeft_ = 0;
  argumentCloser_ = 0;
  depth_ = 0;
}

void TexFilter::Blank(std::span<char> text, LineEnd end) {
  // Only a line that comes whole can be judged blank: a piece of spaces may have text before or
  // after it. This runs before any reading, so that the line is not read in a state it has just
  // ended.
  if (lineStart_ && end == LineEnd::Here && !verbatim_ && IsBlankLine(text))
    ParagraphEnds();
  std::size_t i = comment_ ? Comment(text, 0) : 0;
  while (i < text.size()) {
    // Inside an argument both argumentCloser_ and afterCommand_ are set, so the closer must be
    // tested first.
    if (verbatim_)
      i = InVerbatim(text, i);
    else if (argumentCloser_ != 0)
      i = Argument(text, i);
    else if (afterCommand_)
      i = ArgumentStart(text, i);
    else if (math_ != Math::None)
      i = InMath(text, i);
    else
      i = Text(text, i);
  }
  lineStart_ = end == LineEnd::Here;
  if (lineStart_) {
    comment_ = false;
    // Optional arguments follow on the same line; a blanked {...} may come on the next.
    if (argumentCloser_ == 0 && argumentsLeft_ == 0)
      afterCommand_ = false;
  }
}

// Math and argument states stay as they are, so a formula broken off by a comment goes on in the
// next line.
std::size_t TexFilter::Comment(std::span<char> text, std::size_t at) {
  BlankRange(text, at, text.size());
  comment_ = true;
  return text.size();
}

std::size_t TexFilter::Text(std::span<char> text, std::size_t at) {
  switch (text[at]) {
  case '%':
    return Comment(text, at);
  case '$':
    // The pair is tried before the single $, which would otherwise open a formula that the second
    // $ closes at once.
    if (at + 1 < text.size() && text[at + 1] == '$') {
      math_ = Math::DoubleDollar;
      BlankRange(text, at, at + 2);
      return at + 2;
    }
    math_ = Math::Dollar;
    text[at] = ' ';
    return at + 1;
  case '\\':
    return Command(text, at);
  default:
    return at + 1;
  }
}

std::size_t TexFilter::Command(std::span<char> text, std::size_t at) {
  if (at + 1 >= text.size()) {
    text[at] = ' ';
    return at + 1;
  }
  const char first = text[at + 1];
  if (!IsCommandLetter(first)) {
    // The pair goes together, so the % of "5\%" does not start a comment.
    BlankRange(text, at, at + 2);
    std::size_t end = at + 2;
    if (first == '(') {
      math_ = Math::Paren;
    } else if (first == '[') {
      math_ = Math::Bracket;
    } else if (first == '\\') { // a line break, with its * and [length]
      if (end < text.size() && text[end] == '*')
        text[end++] = ' ';
      // With no {...} due, this lets a following [2pt] be blanked but leaves a brace group as
      // text.
      afterCommand_ = true;
      argumentsLeft_ = 0;
    }
    return end;
  }
  std::size_t end = at + 1;
  while (end < text.size() && IsCommandLetter(text[end]))
    ++end;
  // This view looks into the line itself, so everything that depends on the name is settled before
  // BlankRange overwrites it.
  const std::string_view name(text.data() + at + 1, end - at - 1);
  const bool verb = name == "verb" || name == "lstinline";
  const bool begin = name == "begin";
  const bool environment = begin || name == "end";
  const int skipped = SkippedArguments(name);
  if (end < text.size() && text[end] == '*')
    ++end;
  BlankRange(text, at, end);
  if (verb)
    return SkipInlineVerbatim(text, end);
  std::size_t open, close;
  if (environment && GroupAt(text, end, open, close)) {
    // A copy, because the name is needed after its place in the line is blanked.
    const std::string environmentName(text.data() + open + 1, close - open - 1);
    BlankRange(text, end, close + 1);
    // \end{...} gets the default, which opens nothing and expects no arguments.
    const Environment opened = begin ? EnvironmentNamed(environmentName) : Environment{};
    if (opened.kind == EnvironmentKind::Math) {
      math_ = Math::Environment;
      environmentEnd_ = environmentName;
    } else if (opened.kind == EnvironmentKind::Verbatim) {
      verbatim_ = true;
      environmentEnd_ = environmentName;
    } else if (begin) {
      afterCommand_ = true;
      argumentsLeft_ = opened.skippedArguments;
    }
    return close + 1;
  }
  // Set even when nothing is skipped, since [...] options may follow any command.
  afterCommand_ = true;
  argumentsLeft_ = skipped;
  return end;
}

std::size_t TexFilter::ArgumentStart(std::span<char> text, std::size_t at) {
  const std::size_t start = SkipSpaces(text, at);
  if (start >= text.size())
    return start;
  const char c = text[start];
  if (c == '[' || (c == '{' && argumentsLeft_ > 0)) {
    argumentCloser_ = c == '[' ? ']' : '}';
    depth_ = 0;
    text[start] = ' ';
    return start + 1;
  }
  // Cleared before `start` is returned, because no character may have been consumed: the loop in
  // Blank moves on only if another reader takes the next turn.
  afterCommand_ = false;
  if (argumentsLeft_ == 0 || c == '%' || c == '}')
    return start;
  // An argument without braces: a command (\newcommand\name{...}), or a word (\input file).
  std::size_t end = start + 1;
  if (c == '\\') {
    while (end < text.size() && IsCommandLetter(text[end]))
      ++end;
    if (end == start + 1 && end < text.size())
      ++end;
    // For \newcommand\name{body} the count drops from 2 to 1, so the body is still blanked.
    afterCommand_ = --argumentsLeft_ > 0;
  } else {
    while (end < text.size() && !IsLineSpace(text[end]) && text[end] != '%' && text[end] != '\\')
      ++end;
    // A bare word ends the arguments; afterCommand_ stays false.
    argumentsLeft_ = 0;
  }
  BlankRange(text, start, end);
  return end;
}

std::size_t TexFilter::Argument(std::span<char> text, std::size_t at) {
  for (std::size_t i = at; i < text.size();) {
    const char c = text[i];
    if (c == '%')
      return Comment(text, i);
    // An escaped brace or % is blanked as a pair and neither changes the depth nor starts a
    // comment.
    if (c == '\\') {
      BlankRange(text, i, i + 2);
      i += 2;
      continue;
    }
    text[i++] = ' ';
    if (c == '{') {
      ++depth_;
    } else if (c == '}' && depth_ > 0) {
      --depth_;
    } else if ((c == '}' || c == ']') && depth_ == 0 && (c == argumentCloser_ || c == '}')) {
      // A } at depth 0 also ends a [...] left open, but only a {...} argument lowers the count. In
      // {a{b}c} the inner brace brings the depth back to 0 and the last one closes.
      if (argumentCloser_ == '}')
        afterCommand_ = --argumentsLeft_ > 0;
      argumentCloser_ = 0;
      return i;
    }
  }
  return text.size();
}

std::size_t TexFilter::InMath(std::span<char> text, std::size_t at) {
  for (std::size_t i = at; i < text.size();) {
    const char c = text[i];
    if (c == '%')
      return Comment(text, i);
    if (c == '\\' && i + 1 < text.size()) {
      // Read now, because the blanking below erases it before it is compared.
      const char next = text[i + 1];
      const std::size_t environmentEnd =
          math_ == Math::Environment ? EndOfEnvironment(text, i, environmentEnd_) : 0;
      // Without a closing \end{...}, the backslash takes one character with it, so \$ does not
      // close a formula.
      const std::size_t length = environmentEnd != 0 ? environmentEnd : 2;
      BlankRange(text, i, i + length);
      i += length;
      if (environmentEnd != 0 || (next == ')' && math_ == Math::Paren) || (next == ']' && math_ == Math::Bracket)) {
        math_ = Math::None;
        return i;
      }
      continue;
    }
    text[i++] = ' ';
    if (c == '$' && math_ == Math::Dollar) {
      math_ = Math::None;
      return i;
    }
    if (c == '$' && math_ == Math::DoubleDollar && i < text.size() && text[i] == '$') {
      text[i++] = ' ';
      math_ = Math::None;
      return i;
    }
  }
  return text.size();
}

std::size_t TexFilter::InVerbatim(std::span<char> text, std::size_t at) {
  for (std::size_t i = at; i < text.size(); ++i) {
    // Nothing but the matching \end{...} has a meaning here; % and $ are blanked like other
    // characters.
    if (text[i] != '\\')
      continue;
    if (const std::size_t length = EndOfEnvironment(text, i, environmentEnd_)) {
      BlankRange(text, at, i + length);
      verbatim_ = false;
      return i + length;
    }
  }
  // No end was found, so verbatim_ stays set and the next call goes on from its first character.
  BlankRange(text, at, text.size());
  return text.size();
}

} // namespace verbalyn::filters
