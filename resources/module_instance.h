// The program's module instance, remembered at start-up; strings, dialog templates, menu bars and
// icons are loaded through it.
#pragma once

#include "platform/types.h"

namespace verbalyn {

void RememberModuleInstance(HINSTANCE instance);
// The instance remembered at start-up, or the program's own module before that.
HINSTANCE ModuleInstance();

} // namespace verbalyn
