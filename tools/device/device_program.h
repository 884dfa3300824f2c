// Where `verbalyn device` finds the phone's program, verbalyn-device: beside the command in the
// build tree, in libexec/verbalyn once installed.
#pragma once

#include <string>

namespace verbalyn::tools {

// The verbalyn-device of the command in `programDirectory`: the one beside it when there is one,
// else the installed tree's.
std::string DeviceProgramPath(const std::string& programDirectory);

// The folder of the dictionaries the phone copies and offers for download, for a verbalyn-device
// in `deviceDirectory`: the installed tree's share/verbalyn when it exists, else its own folder.
std::string DeviceDictionaryDirectory(const std::string& deviceDirectory);

} // namespace verbalyn::tools
