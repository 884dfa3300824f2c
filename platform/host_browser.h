// The host's way of opening a web address: $BROWSER when it is set, else xdg-open when the host
// has it. Empty when there is neither.
#pragma once

#include <string>

namespace verbalyn::device {

std::string HostBrowserCommand();
// Whether `program` names an executable file, directly or through $PATH.
bool FindExecutable(const std::string& program, std::string& path);

} // namespace verbalyn::device
