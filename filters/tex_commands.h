// What the TeX filter knows of LaTeX's commands and environments: which arguments hold no text
// (labels, keys, file names, lengths, definitions), and which environments are math or verbatim.
#pragma once

#include <string_view>

namespace verbalyn::filters {

// How many of the command's {...} arguments hold no text, counted from its first: 1 for \ref,
// \cite, \label, \usepackage, \url, \href (whose second is text); 2 for \newcommand (name and
// definition). 0 for a command whose arguments are text (\emph, \section) or that is unknown.
// `name` is without its backslash and star.
int SkippedArguments(std::string_view name);

enum class EnvironmentKind { Text, Math, Verbatim };

struct Environment {
  EnvironmentKind kind = EnvironmentKind::Text;
  // Arguments after the name that hold no text: tabular's column layout, minipage's width.
  int skippedArguments = 0;
};

// The environment \begin{name} opens; `name` with its star, if any.
Environment EnvironmentNamed(std::string_view name);

} // namespace verbalyn::filters
