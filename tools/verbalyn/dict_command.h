// `verbalyn dict`: build, list, verify and describe main dictionary files.
#pragma once

#include <string>
#include <vector>

namespace verbalyn::tools {

// Runs `verbalyn dict ARGS...`; answers the process exit code (0 success, 1 failure, 2 usage).
int RunDictCommand(const std::vector<std::string>& args);

} // namespace verbalyn::tools
