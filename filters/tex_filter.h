// The TeX (LaTeX) filter: commands, the arguments that hold no text, math, comments and
// verbatim text blanked; the text and the arguments of text commands (\emph, \section) kept.
#pragma once

#include <string>

#include "filters/markup_filter.h"

namespace verbalyn::filters {

class TexFilter final : public MarkupFilter {
public:
  void Blank(std::span<char> text, LineEnd end) override;

private:
  enum class Math { None, Dollar, DoubleDollar, Paren, Bracket, Environment };

  // Each reads from `at` in its state and returns where it stopped.
  std::size_t Text(std::span<char> text, std::size_t at);
  std::size_t Command(std::span<char> text, std::size_t at);
  std::size_t ArgumentStart(std::span<char> text, std::size_t at);
  std::size_t Argument(std::span<char> text, std::size_t at);
  std::size_t InMath(std::span<char> text, std::size_t at);
  std::size_t InVerbatim(std::span<char> text, std::size_t at);
  std::size_t Comment(std::span<char> text, std::size_t at);
  // A blank line ends a paragraph, which no math or argument survives in TeX: what was left
  // open by a stray $ or brace ends there.
  void ParagraphEnds();

  Math math_ = Math::None;
  bool verbatim_ = false;
  std::string environmentEnd_; // the math or verbatim environment that \end{...} closes
  bool afterCommand_ = false;  // a command's arguments to blank may follow
  int argumentsLeft_ = 0;      // of those, the {...} ones still to come
  char argumentCloser_ = 0;    // inside a blanked argument: ']' or '}'
  int depth_ = 0;              // braces open inside it
  bool comment_ = false;       // the rest of the line is a comment
  bool lineStart_ = true;
};

} // namespace verbalyn::filters
