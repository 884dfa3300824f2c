// The page that shows the emulated phone: its screen, drawn from the device's framebuffer, and
// its keypad, which sends the keys to the device; the computer's keyboard works as the keypad.
#pragma once

#include <string_view>

namespace verbalyn::tools {

std::string_view DevicePage();

} // namespace verbalyn::tools
