// The tables of LaTeX commands and environments.
#include "filters/tex_commands.h"

#include <array>

namespace verbalyn::filters {

namespace {

// Answers from two constant tables how much of what follows a LaTeX command or \begin{name} is to
// be blanked. Both lookups scan from the front and compare whole names, letter case included,
// which is why "cite" and "Cite" have separate entries. A name that is not found gives no skipped
// arguments or a plain text environment, so its contents stay visible to the checker.
struct Command {
  std::string_view name;
  // Counts {...} groups only; the filter blanks [...] groups whatever the number is, so
  // \includegraphics[width=3cm]{plot} needs 1, not 2.
  int skipped;
};

// The count runs from the first argument without gaps: \textcolor{red}{word} has 1, which blanks
// red and keeps word, and \multicolumn{2}{c}{Total} has 2 and keeps Total. The entries for begin
// and end serve when no complete {name} follows them in the same piece of text; otherwise the
// filter handles the name itself.
constexpr std::array kCommands{
    // Cross-references and citations: keys.
    Command{"label", 1}, Command{"ref", 1}, Command{"eqref", 1}, Command{"pageref", 1}, Command{"autoref", 1},
    Command{"cref", 1}, Command{"Cref", 1}, Command{"crefrange", 2}, Command{"nameref", 1},
    Command{"vref", 1}, Command{"cite", 1}, Command{"citep", 1}, Command{"citet", 1}, Command{"citealp", 1},
    Command{"citealt", 1}, Command{"citeauthor", 1}, Command{"citeyear", 1}, Command{"citetitle", 1},
    Command{"nocite", 1}, Command{"parencite", 1}, Command{"textcite", 1}, Command{"autocite", 1},
    Command{"footcite", 1}, Command{"fullcite", 1}, Command{"Cite", 1}, Command{"Textcite", 1},
    Command{"Parencite", 1}, Command{"bibitem", 1},
    // Environments, packages and files.
    Command{"begin", 1}, Command{"end", 1}, Command{"documentclass", 1}, Command{"usepackage", 1},
    Command{"RequirePackage", 1}, Command{"input", 1}, Command{"include", 1}, Command{"includeonly", 1},
    Command{"includegraphics", 1}, Command{"includepdf", 1}, Command{"graphicspath", 1},
    Command{"bibliography", 1}, Command{"bibliographystyle", 1}, Command{"addbibresource", 1},
    Command{"usetikzlibrary", 1}, Command{"lstinputlisting", 1}, Command{"inputminted", 2},
    // Addresses: the link's text is checked.
    Command{"url", 1}, Command{"href", 1}, Command{"hyperref", 0},
    // Definitions: the name and the body.
    Command{"newcommand", 2}, Command{"renewcommand", 2}, Command{"providecommand", 2},
    Command{"DeclareRobustCommand", 2}, Command{"newenvironment", 3}, Command{"renewenvironment", 3},
    Command{"DeclareMathOperator", 2}, Command{"newtheorem", 1}, Command{"newcounter", 1},
    Command{"setcounter", 2}, Command{"addtocounter", 2}, Command{"stepcounter", 1},
    Command{"refstepcounter", 1}, Command{"newlength", 1}, Command{"setlength", 2},
    Command{"addtolength", 2}, Command{"settowidth", 1}, Command{"numberwithin", 2},
    Command{"definecolor", 3}, Command{"hypersetup", 1}, Command{"lstset", 1}, Command{"geometry", 1},
    Command{"pagestyle", 1}, Command{"thispagestyle", 1}, Command{"pagenumbering", 1},
    Command{"selectlanguage", 1}, Command{"foreignlanguage", 1}, Command{"setmainfont", 1},
    Command{"setsansfont", 1}, Command{"setmonofont", 1}, Command{"linespread", 1},
    // Lengths, colours and boxes: their measures.
    Command{"hspace", 1}, Command{"vspace", 1}, Command{"addvspace", 1}, Command{"rule", 2},
    Command{"raisebox", 1}, Command{"parbox", 1}, Command{"color", 1}, Command{"textcolor", 1},
    Command{"colorbox", 1}, Command{"pagecolor", 1}, Command{"multicolumn", 2}, Command{"multirow", 2},
    Command{"cline", 1}, Command{"ensuremath", 1}, Command{"mintinline", 2},
};

struct NamedEnvironment {
  std::string_view name;
  Environment environment;
};

// The count is 0 for both kinds because everything up to the matching \end{...} is blanked anyway;
// the filter reads the count only for text environments.
constexpr Environment kMath{EnvironmentKind::Math, 0};
constexpr Environment kVerbatim{EnvironmentKind::Verbatim, 0};

// A star belongs to the name here, unlike in the command table, so each starred form needs its own
// entry. It can also change the count: \begin{tabular*}{5cm}{ll} has a width and a column layout
// to blank, where tabular has only the layout.
constexpr std::array kEnvironments{
    NamedEnvironment{"equation", kMath},
    NamedEnvironment{"equation*", kMath},
    NamedEnvironment{"align", kMath},
    NamedEnvironment{"align*", kMath},
    NamedEnvironment{"alignat", kMath},
    NamedEnvironment{"alignat*", kMath},
    NamedEnvironment{"flalign", kMath},
    NamedEnvironment{"flalign*", kMath},
    NamedEnvironment{"gather", kMath},
    NamedEnvironment{"gather*", kMath},
    NamedEnvironment{"multline", kMath},
    NamedEnvironment{"multline*", kMath},
    NamedEnvironment{"eqnarray", kMath},
    NamedEnvironment{"eqnarray*", kMath},
    NamedEnvironment{"math", kMath},
    NamedEnvironment{"displaymath", kMath},
    NamedEnvironment{"verbatim", kVerbatim},
    NamedEnvironment{"verbatim*", kVerbatim},
    NamedEnvironment{"Verbatim", kVerbatim},
    NamedEnvironment{"lstlisting", kVerbatim},
    NamedEnvironment{"minted", kVerbatim},
    NamedEnvironment{"comment", kVerbatim},
    NamedEnvironment{"tabular", {EnvironmentKind::Text, 1}},
    NamedEnvironment{"tabular*", {EnvironmentKind::Text, 2}},
    NamedEnvironment{"tabularx", {EnvironmentKind::Text, 2}},
    NamedEnvironment{"longtable", {EnvironmentKind::Text, 1}},
    NamedEnvironment{"array", {EnvironmentKind::Text, 1}},
    NamedEnvironment{"minipage", {EnvironmentKind::Text, 1}},
    NamedEnvironment{"multicols", {EnvironmentKind::Text, 1}},
    NamedEnvironment{"wrapfigure", {EnvironmentKind::Text, 2}},
    NamedEnvironment{"thebibliography", {EnvironmentKind::Text, 1}},
};

} // namespace

int SkippedArguments(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name)
      return command.skipped;
  }
  // With 0 the filter still blanks [...] groups after the command: \section[Short]{Long} loses
  // Short and keeps Long.
  return 0;
}

Environment EnvironmentNamed(std::string_view name) {
  for (const NamedEnvironment& named : kEnvironments) {
    if (named.name == name)
      return named.environment;
  }
  // The default is a text environment without arguments to skip, so the contents of itemize, or of
  // an environment the document defines itself, are read as text.
  return {};
}

} // namespace verbalyn::filters
