// Markup modes by name and by extension.
#include "filters/markup_mode.h"

#include <array>
#include <string>

namespace verbalyn::filters {

namespace {

// Turns a mode's name or a file's path into a markup mode by a linear search through two constant
// tables with the same entry type. The name is compared exactly, letter case included, while a
// path is first cut down to its last extension and lowered. Nothing is kept between calls.
struct Named {
  std::string_view name;
  MarkupMode mode;
};

constexpr std::array kNames{
    Named{"text", MarkupMode::Text},    Named{"none", MarkupMode::Text},   Named{"html", MarkupMode::Html},
    Named{"xml", MarkupMode::Html},     Named{"sgml", MarkupMode::Html},   Named{"tex", MarkupMode::Tex},
    Named{"latex", MarkupMode::Tex},    Named{"markdown", MarkupMode::Markdown},
    Named{"md", MarkupMode::Markdown},
};

// Keys are lower case and without the dot, since they meet a lowered extension; an upper-case key
// would never match.
constexpr std::array kExtensions{
    Named{"html", MarkupMode::Html},   Named{"htm", MarkupMode::Html},      Named{"xhtml", MarkupMode::Html},
    Named{"xml", MarkupMode::Html},    Named{"svg", MarkupMode::Html},      Named{"tex", MarkupMode::Tex},
    Named{"latex", MarkupMode::Tex},   Named{"ltx", MarkupMode::Tex},       Named{"sty", MarkupMode::Tex},
    Named{"cls", MarkupMode::Tex},     Named{"md", MarkupMode::Markdown},   Named{"markdown", MarkupMode::Markdown},
    Named{"mkd", MarkupMode::Markdown},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

} // namespace

bool ParseMarkupMode(std::string_view name, MarkupMode& mode) {
  for (const Named& named : kNames) {
    if (named.name == name) {
      mode = named.mode;
      return true;
    }
  }
  return false;
}

MarkupMode MarkupModeForPath(std::string_view path) {
  // The directories go first, so that the dot in "notes.md/readme" is not taken for an extension.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.find_last_of('.');
  // A dot at index 0 begins a hidden file's name: ".md" is text, while "b.tar.MD" gives "md" and
  // so Markdown.
  if (dot == std::string_view::npos || dot == 0)
    return MarkupMode::Text;
  const std::string extension = Lower(file.substr(dot + 1));
  for (const Named& named : kExtensions) {
    if (named.name == extension)
      return named.mode;
  }
  return MarkupMode::Text;
}

} // namespace verbalyn::filters
