// `verbalyn check FILE`: the phone's spell-check run on a file, with the person at a terminal.
#pragma once

#include <string>
#include <vector>

namespace verbalyn::tools {

// Puts the file's text into an edit control of a headless device, runs SpellUI_SpellCheck on it
// with a terminal operator answering the menus and questions from standard input, and writes the
// corrected text back (the old content kept as FILE.bak) when it changed. `args` without the
// command word: [-d DICT] [-p USERDICT] [--suggestions ranked|fixed] [--mode NAME | -H | -t] FILE
// (ranked unless told; the markup mode by the file's extension unless told).
// Exit codes: 0 done, 2 errors.
int RunCheckCommand(const std::vector<std::string>& args);

} // namespace verbalyn::tools
