// The phone's program and its dictionaries, in the build tree and in the installed one.
#include "tools/device/device_program.h"

#include <filesystem>

#include "tools/install_layout.h"

namespace verbalyn::tools {

namespace fs = std::filesystem;

std::string DeviceProgramPath(const std::string& programDirectory) {
  const fs::path beside = fs::path(programDirectory) / "verbalyn-device";
  std::error_code missing;
  if (fs::exists(beside, missing))
    return beside.string();
  return (fs::path(programDirectory) / kInstalledDeviceFromProgram / "verbalyn-device")
      .lexically_normal()
      .string();
}

std::string DeviceDictionaryDirectory(const std::string& deviceDirectory) {
  const fs::path installed =
      (fs::path(deviceDirectory) / kInstalledDictionariesFromDevice).lexically_normal();
  std::error_code error;
  return fs::is_directory(installed, error) ? installed.string() : deviceDirectory;
}

} // namespace verbalyn::tools
