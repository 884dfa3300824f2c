// The device starting up, as after a soft reset: it starts what the shortcuts of its start-up
// folder name. Linked by programs that define WinMain, since a shortcut may name the program itself.
#pragma once

#include <optional>

namespace verbalyn::device {

struct StartUpResult {
  // Targets other than this module, started as host processes.
  int hostProgramsStarted = 0;
  // Set when a shortcut names this module: its WinMain ran, with an empty command line, to its end.
  std::optional<int> moduleExitCode;
};

// Starts the host programs first, in the order of the shortcuts' file names, then runs this
// module's own entry on the calling thread; returns when that entry has ended. A target that
// cannot be started is passed over, as the phone's shell does.
StartUpResult StartUp();

} // namespace verbalyn::device
