// The one SpellSettings of the phone program: made during static initialisation, before any
// exported call can be made, and saved when the process ends.
#pragma once

#include "settings/spell_settings.h"

namespace verbalyn {

// Only a program that links the process's settings object has it.
SpellSettings& ProcessSettings();

} // namespace verbalyn
