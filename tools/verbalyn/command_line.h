// The conventions of the command line that hold for every command: options may stand before the
// command as well as after it, and a long option's value may follow an '='.
#pragma once

#include <string>
#include <vector>

namespace verbalyn::tools {

// Whether ARG is an option that takes the next word as its value (-d, --encoding, --port, ...).
[[nodiscard]] bool TakesValue(const std::string& arg);

// The command line as the commands read it: every `--name=value` of an option that takes a value
// made two words, and options that stand before the command word moved behind it (behind `dict`'s
// verb too), so that `verbalyn -d french list` is `verbalyn list -d french`. Nothing after "--" is
// touched. A line whose options lead to no command word stays in its order: ispell's -a and -l
// may stand anywhere among the flags.
[[nodiscard]] std::vector<std::string> ArrangeCommandLine(const std::vector<std::string>& args);

} // namespace verbalyn::tools
