// The phone's keys by the names the device page uses for them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/types.h"

namespace verbalyn::tools {

// "soft1", "soft2", "action", "back", "up", "down", "left", "right", "0" to "9", "volup",
// "voldown": the key's virtual-key code. Nothing for any other name.
std::optional<BYTE> KeyCodeOf(std::string_view name);

} // namespace verbalyn::tools
