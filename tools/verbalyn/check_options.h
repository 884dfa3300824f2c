// The options that `verbalyn list`, `suggest` and `pipe` share, ispell's among them.
#pragma once

#include <string>
#include <vector>

#include "tools/verbalyn/speller.h"
#include "tools/verbalyn/engine_text.h"

namespace verbalyn::tools {

struct CheckOptions {
  SpellerOptions speller;
  TextEncoding encoding = TextEncoding::Auto;
  bool fail = false;                 // list: exit 1 when anything was misspelled
  std::vector<std::string> operands; // files or words
};

// The version the banner and --version give.
const char* VerbalynVersion();
// The directory of the running program, where the default dictionary lives.
std::string ProgramDirectory();

// Parses `args` (without the command word). False with `error` set for an unknown option or
// a missing value. The dictionary defaults to english.vld beside the program; `-d NAME`
// without a slash also looks there for NAME.vld. The user dictionary defaults to english.udr
// in $VERBALYN_HOME (or ~/.local/share/verbalyn), used once it exists or a word is added.
bool ParseCheckOptions(const std::vector<std::string>& args, CheckOptions& options, std::string& error);

} // namespace verbalyn::tools
