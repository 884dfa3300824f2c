// The exit codes of every `verbalyn` command, as the manual's table gives them.
#pragma once

namespace verbalyn::tools {

enum ExitCode : int {
  kExitFine = 0,
  // The check found what it looks for: misspelled words with `list --fail`, a dictionary that does
  // not hold exactly a list's words with `dict verify`.
  kExitFound = 1,
  // A usage error, or input that cannot be read, written or used: a missing file, a damaged
  // dictionary, a user dictionary that cannot be saved.
  kExitTrouble = 2,
};

} // namespace verbalyn::tools
