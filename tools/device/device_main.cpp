// verbalyn-device: the phone with Verbalyn on it, which `verbalyn device` starts. A program of
// its own, so that the commands that only check text load none of the device's libraries
// (its web server, HTTP client and glyph rasteriser).
#include <string>
#include <vector>

#include "tools/device/device_command.h"

int main(int argc, char** argv) {
  return verbalyn::tools::RunDeviceCommand(std::vector<std::string>(argv + 1, argv + argc));
}
