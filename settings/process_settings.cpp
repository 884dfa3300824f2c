// The process's settings object, as a static: constructed before main, destroyed (and so saved)
// at exit.
#include "settings/process_settings.h"

namespace verbalyn {

namespace {
SpellSettings g_settings;
} // namespace

SpellSettings& ProcessSettings() { return g_settings; }

} // namespace verbalyn
