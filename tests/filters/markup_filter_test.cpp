// The markup filters on tables of lines: in each expected line '_' marks a character blanked to
// a space, everything else is as it must stay, so a shifted offset or a changed length shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/markup_filter.h"

namespace verbalyn::filters {
namespace {

// One row of a table. The lines go through the same filter in order, so an open comment or
// environment carries from one to the next, and expected needs exactly one string for each of
// them. The name is printed when the row fails.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
};

// The lines through one filter, blanked characters shown as '_'.
std::vector<std::string> Filtered(MarkupMode mode, const std::vector<std::string>& lines) {
  // Each row gets a new filter. What a row leaves open on purpose, such as the unterminated
  // comment, would otherwise blank the rows after it.
  auto filter = MakeMarkupFilter(mode);
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    // BlankLine writes into the string it is given, so it works on a copy and the untouched line
    // stays at hand for the comparison below.
    std::string text = line;
    filter->BlankLine(text);
    EXPECT_EQ(text.size(), line.size()) << line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_TRUE(text[i] == line[i] || text[i] == ' ') << "wrote '" << text[i] << "' in " << line;
      // Only a changed character becomes '_'. A space inside markup was a space before and stays
      // one, which is why '<p class=' is expected as '__ ______'. An input line must hold no '_'
      // of its own, since it would look like a blanked character.
      if (text[i] != line[i])
        text[i] = '_';
    }
    shown.push_back(text);
  }
  return shown;
}

void ExpectCases(MarkupMode mode, const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT lets the remaining rows run after one fails, so a single run shows
  // every broken row.
  for (const Case& c : cases)
    EXPECT_EQ(Filtered(mode, c.lines), c.expected) << c.name;
}

// The rows pair each construct with its near miss: '&eacute;' is blanked over all its 8
// characters, while 'AT&T' and '&amp' without a semicolon stay. An attribute's name, quotes and
// '=' always go, but the value of alt and title stays, also when the tag began on the line before.
// The row with '--' at a line's end and '>' at the start of the next checks that the two are not
// joined into an end of comment.
TEST(HtmlFilter, BlanksMarkupAndKeepsTextAltAndTitle) {
  ExpectCases(
      MarkupMode::Html,
      {
          {"tags and attributes",
           {R"(<p class="intro">Hello <b>world</b></p>)"},
           {R"(__ ______________Hello ___world________)"}},
          {"alt and title are text, other values not",
           {R"(<img src="kat.png" alt="a cat" title='Tom'/>)"},
           {R"(____ _____________ _____a cat_ _______Tom___)"}},
          {"unquoted values, alt among them",
           {"<td width=50 alt=shown>x</td>"},
           {"___ ________ ____shown_x_____"}},
          {"entities, not a bare ampersand",
           {"caf&eacute; &nbsp;x&#233;&#x20;y AT&T &amp"},
           {"caf________ ______x____________y AT&T &amp"}},
          {"an entity in alt",
           {R"(<img alt="caf&eacute; au lait">)"},
           {R"(____ _____caf________ au lait__)"}},
          {"a '<' before no name is text", {"a < b, x<3 and </ c"}, {"a < b, x<3 and </ c"}},
          {"declarations",
           {R"(<!DOCTYPE html><?xml version="1.0"?>text)"},
           {R"(_________ __________ _______________text)"}},
          {"a comment across lines", {"a <!-- hidden", "still --> b"}, {"a ____ ______", "_____ ___ b"}},
          {"a comment's -- and > on two lines end nothing",
           {"<!-- a --", "> b -->c"},
           {"____ _ __", "_ _ ___c"}},
          {"a tag across lines",
           {R"(see <a)", R"(href="x.html" title="Home">link</a>)"},
           {R"(see __)", R"(_____________ _______Home__link____)"}},
          {"script and style across lines",
           {"<script>var tekst = 1;", "if (a<b) {}</script>after <STYLE>p {}</style>x"},
           {"___________ _____ _ __", "__ _____ ___________after ________ __________x"}},
          {"an unterminated comment hides the rest", {"<!-- never", "closed"}, {"____ _____", "______"}},
      });
}

// Whether an argument survives depends on its command: \section and \emph lose only the command,
// \ref loses its braces and key too, and \href loses its first argument but keeps the second. An
// escaped character goes together with its backslash, so '\$5' leaves '5' and opens no math. In
// 'one\\[2pt] two' the second backslash must not pair with '[' as the start of display math, or
// 'two' would vanish. The blank line after a stray '$' limits the damage to one paragraph.
TEST(TexFilter, BlanksCommandsMathAndKeysAndKeepsText) {
  ExpectCases(
      MarkupMode::Tex,
      {
          {"text commands keep their arguments",
           {R"(\section{Intro} an \emph{word} and \textbf{bold})"},
           {R"(________{Intro} an _____{word} and _______{bold})"}},
          {"keys, optional arguments and addresses",
           {R"(see \ref{sec:intro}, \cite[p.~3]{knuth} \href{http://x.org}{Link text})"},
           {R"(see _______________, __________________ ___________________{Link text})"}},
          {"package options", {R"(\usepackage[utf8]{inputenc})"}, {R"(___________________________)"}},
          {"definitions",
           {R"(\newcommand{\foo}[1]{definition #1} text)"},
           {R"(_______________________________ ___ text)"}},
          {"a definition's name without braces",
           {R"(\newcommand\foo{definition} text)"},
           {R"(___________________________ text)"}},
          {"inline and display math",
           {R"(a $x+y$ b $$z$$ c \(alpah\) d \[beta\] e)"},
           {R"(a _____ b _____ c _________ d ________ e)"}},
          {"an escaped dollar is no math", {R"(costs \$5 and $x$ more)"}, {R"(costs __5 and ___ more)"}},
          {"math environments across lines",
           {R"(\begin{equation*})", "alpah = \\frac{1}{2}", R"(\end{equation*} after)"},
           {"_________________", "_____ _ ___________", "_______________ after"}},
          {"comments, not an escaped percent",
           {R"(50\% off % a commentt here)"},
           {R"(50__ off _ _ ________ ____)"}},
          {"inline verbatim", {R"(\verb|x = y| and \verb+zz+ text)"}, {R"(_______ _ __ and _________ text)"}},
          {"verbatim environments across lines",
           {R"(\begin{verbatim} cod)", "more cod", R"(\end{verbatim} text)"},
           {"________________ ___", "____ ___", "______________ text"}},
          {"a key across lines", {R"(\label{sec:)", "intro} text"}, {"___________", "______ text"}},
          {"a blank line ends a stray $", {"a $x", "", "text"}, {"a __", "", "text"}},
          {"a line break's length is no math",
           {R"(one\\[2pt] two \\ three)"},
           {R"(one_______ two __ three)"}},
          {"environments' arguments",
           {R"(\begin{tabular}{|l|c|} cell \\ \end{tabular})", R"(\begin{figure}[htbp] \caption{A cat})"},
           {R"(______________________ cell __ _____________)", R"(____________________ ________{A cat})"}},
          {"commands of one non-letter", {R"(na\"ive \, x\-y)"}, {R"(na__ive __ x__y)"}},
      });
}

// Block state decides much here. Four spaces mean code after a blank line, but not inside a
// paragraph or below a list item. A fence of '~~~~' is not closed by '~~~' but is by '~~~~~'.
// Backtick runs pair by equal length, so the single one within a double pair is content. A
// backslash before a backtick prevents a span outside code, yet inside a span it is plain content
// and the backtick still closes. A link's title is kept, whereas a reference definition is blanked
// with its title.
TEST(MarkdownFilter, BlanksCodeTargetsAndHtmlAndKeepsText) {
  ExpectCases(MarkupMode::Markdown,
              {
                  {"code spans, matched by length",
                   {"use `cod here` now, ``a ` b`` then"},
                   {"use ____ _____ now, ___ _ ___ then"}},
                  {"an unmatched backtick is text", {"a ` b", "\\`not cod\\`"}, {"a ` b", "\\`not cod\\`"}},
                  {"no escape inside a code span", {"a ` b \\`c"}, {"a _ _ __c"}},
                  {"fenced code, closed by a fence as long",
                   {"```pythn", "x = 1", "```", "after", "~~~~", "~~~", "~~~~~", "text"},
                   {"________", "_ _ _", "___", "after", "____", "___", "_____", "text"}},
                  {"an unterminated fence hides the rest", {"  ```", "cod"}, {"  ___", "___"}},
                  {"indented code after a blank line, not within a paragraph",
                   {"para", "    continued", "", "    cod", "\tcod", "text"},
                   {"para", "    continued", "", "    ___", "____", "text"}},
                  {"a list item's paragraph is no code",
                   {"- item", "", "  more", "", "    also"},
                   {"- item", "", "  more", "", "    also"}},
                  {"link and image targets, titles kept",
                   {R"([link text](http://x.y "Titel") and ![alt text](kat.png))"},
                   {R"([link text]___________ _Titel__ and ![alt text]_________)"}},
                  {"targets with brackets and parentheses",
                   {"[a](<my url>) [b](x(1)) [c]( not a target"},
                   {"[a]____ _____ [b]______ [c]( not a target"}},
                  {"reference definitions and labels, not footnotes",
                   {R"([label]: http://x.y "t")", "[^1]: a footnoet", "[text][lbl] and [text][]"},
                   {"________ __________ ___", "[^1]: a footnoet", "[text]_____ and [text]__"}},
                  {"autolinks",
                   {"<https://exmple.com> and <me@exmple.com>"},
                   {"____________________ and _______________"}},
                  {"html inside, across lines",
                   {R"(a <span class="x">b</span> &nbsp; <!-- c)", "d --> e"},
                   {R"(a _____ __________b_______ ______ ____ _)", "_ ___ e"}},
                  {"a blank line ends an unclosed tag", {"a <b", "c", "", "text"}, {"a __", "_", "", "text"}},
              });
}

// Text gives a null pointer, not a filter that does nothing, so a caller has to test the result
// before calling through it.
TEST(MarkupFilter, PlainTextHasNoFilter) { EXPECT_EQ(MakeMarkupFilter(MarkupMode::Text), nullptr); }

TEST(MarkupFilter, LinesInPiecesKeepTheirState) {
  // A line too long for the reader comes in pieces; the comment and math go on across them.
  auto tex = MakeMarkupFilter(MarkupMode::Tex);
  // The math opens in the first piece and closes at the third character of the second. The '%'
  // after 'more' then starts a comment that must reach through the whole third piece.
  std::string first = "text $alp", second = "ah$ more % note", third = " still note";
  tex->Blank(first, LineEnd::Later);
  tex->Blank(second, LineEnd::Later);
  // LineEnd::Here is what ends the TeX comment. Were the state kept past it, the 'next' below
  // would be blanked too.
  tex->Blank(third, LineEnd::Here);
  EXPECT_EQ(first + second + third, "text     " + std::string("    more       ") + "           ");
  std::string next = "next";
  tex->BlankLine(next);
  EXPECT_EQ(next, "next");
  auto markdown = MakeMarkupFilter(MarkupMode::Markdown);
  // The fence is open when the body arrives, so both pieces are code: 7 characters and 1 make the
  // 8 spaces expected. The second piece, a lone 'e', must not be taken for a line of its own.
  std::string code = "```", body = "    cod", rest = "e", after = "```";
  markdown->BlankLine(code);
  markdown->Blank(body, LineEnd::Later);
  markdown->Blank(rest, LineEnd::Here);
  EXPECT_EQ(body + rest, "        ");
}

TEST(MarkupMode, ByNameAndByExtension) {
  MarkupMode mode = MarkupMode::Text;
  EXPECT_TRUE(ParseMarkupMode("tex", mode));
  EXPECT_EQ(mode, MarkupMode::Tex);
  EXPECT_TRUE(ParseMarkupMode("markdown", mode));
  EXPECT_EQ(mode, MarkupMode::Markdown);
  // An unknown name must leave the output argument as it was. The mode is still Markdown from the
  // call before, which the next line relies on, so the order of these calls matters.
  EXPECT_FALSE(ParseMarkupMode("nroff", mode));
  EXPECT_EQ(mode, MarkupMode::Markdown);
  // Only the extension of the last path component counts, in either case: 'dir.tex/a.HTM' is Html
  // and 'dir.md/file' is Text. A name that is nothing but a dot and letters, like '.tex', has no
  // extension.
  const std::pair<const char*, MarkupMode> paths[] = {
      {"a.html", MarkupMode::Html},        {"dir.tex/a.HTM", MarkupMode::Html},
      {"b.svg", MarkupMode::Html},         {"paper.ltx", MarkupMode::Tex},
      {"x/y.sty", MarkupMode::Tex},        {"README.md", MarkupMode::Markdown},
      {"notes.mkd", MarkupMode::Markdown}, {"a.txt", MarkupMode::Text},
      {"dir.md/file", MarkupMode::Text},   {".tex", MarkupMode::Text},
      {"Makefile", MarkupMode::Text},
  };
  for (const auto& [path, expected] : paths)
    EXPECT_EQ(MarkupModeForPath(path), expected) << path;
}

} // namespace
} // namespace verbalyn::filters
