// The process's settings object: made on the first call, before any exported call can use it,
// and destroyed (and so saved) at exit. Making it on first use rather than during static
// initialisation keeps a program that only lists its contents (a test binary asked for its
// tests) from opening the device's registry.
#include "settings/process_settings.h"

namespace verbalyn {

SpellSettings& ProcessSettings() {
  static SpellSettings settings;
  return settings;
}

} // namespace verbalyn
