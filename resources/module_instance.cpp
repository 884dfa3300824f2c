// The remembered module instance.
#include "resources/module_instance.h"

#include "platform/resource_api.h"

namespace verbalyn {

namespace {
HINSTANCE g_instance = nullptr;
} // namespace

void RememberModuleInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE ModuleInstance() { return g_instance != nullptr ? g_instance : GetModuleHandleW(nullptr); }

} // namespace verbalyn
