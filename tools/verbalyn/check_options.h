// The options that `verbalyn list`, `suggest` and `pipe` share, ispell's among them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filters/markup_mode.h"
#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/settings_defaults.h"
#include "tools/verbalyn/speller.h"

namespace verbalyn::tools {

struct CheckOptions {
  SpellerOptions speller;
  TextEncoding encoding = TextEncoding::Auto;
  bool fail = false; // list: exit 1 when anything was misspelled
  // --mode NAME, -H (HTML), -t (TeX); without, list takes each file's from its extension.
  std::optional<filters::MarkupMode> markup;
  std::vector<std::string> operands; // files or words
};

// The value of --mode (text, html, tex, markdown); false with `error` set for another.
[[nodiscard]] bool ParseMarkupOption(const std::string& name, filters::MarkupMode& mode, std::string& error);

// The value of --suggestions: "ranked" or "fixed" (the generator's order). False for another.
[[nodiscard]] bool ParseSuggestionOrder(const std::string& name, bool& ranked);

// The version the banner and --version give.
const char* VerbalynVersion();
// The directory of the running program, where the build tree keeps the default dictionary (an
// installed one keeps it in ProgramDictionaryDirectory).
std::string ProgramDirectory();

// The dictionaries `-d NAME` gives (ResolveDictionary, in `defaults.dictionaryDirectory`, else
// beside the program or in $VERBALYN_DICTIONARY_DIR): the main dictionary, and its language's
// user dictionary, or for a dictionary of no language the default one. False with `error` set
// when NAME names nothing.
[[nodiscard]] bool ResolveDictionaryOption(const std::string& name, const CheckDefaults& defaults,
                                           std::string& mainDictionary, std::string& userDictionary,
                                           std::string& error);

// Parses `args` (without the command word). False with `error` set for an unknown option, a
// missing value or a dictionary that cannot be found. What the command line leaves out comes
// from `defaults`: the dictionary (ResolveDictionaryOption for `-d NAME`), the user dictionary
// (the dictionary's language's; used once it exists or a word is added) and the four ignore
// options, which --ignore-X and --no-ignore-X override. --suggestions ranked|fixed chooses the
// order of suggestions. --mode NAME (or --mode=NAME), -H and -t choose the markup mode. "--" ends the
// options: what follows is operands, even where it begins with '-'.
[[nodiscard]] bool ParseCheckOptions(const std::vector<std::string>& args, const CheckDefaults& defaults,
                                     CheckOptions& options, std::string& error);

} // namespace verbalyn::tools
