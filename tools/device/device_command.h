// `verbalyn device [--port N] [--data DIR]`: the whole phone, shown in a browser.
#pragma once

#include <string>
#include <vector>

namespace verbalyn::tools {

// Starts the emulated phone and serves it at http://127.0.0.1:N/ (8080 unless told; 0 takes a
// free port) until the process is told to end (Ctrl-C, SIGTERM). Its data directory is DIR, kept
// from one start to the next, or else "device" in $VERBALYN_HOME (~/.local/share/verbalyn),
// emptied at every start. `args` without the command word. Exit codes: 0 ended, 1 it could not
// start or end, 2 bad options.
int RunDeviceCommand(const std::vector<std::string>& args);

} // namespace verbalyn::tools
