// The kinds of markup a text may be written in, by name and by file name.
#pragma once

#include <string_view>

namespace verbalyn::filters {

enum class MarkupMode { Text, Html, Tex, Markdown };

// "text", "html" (also "xml", "sgml"), "tex" (also "latex") or "markdown" (also "md").
// False, `mode` untouched, for another name.
[[nodiscard]] bool ParseMarkupMode(std::string_view name, MarkupMode& mode);

// By the file's extension, in any letter case: .html .htm .xhtml .xml .svg are HTML, .tex
// .latex .ltx .sty .cls TeX, .md .markdown .mkd Markdown; anything else is text.
MarkupMode MarkupModeForPath(std::string_view path);

} // namespace verbalyn::filters
