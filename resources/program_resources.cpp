// The program's resource table, given to its module when the program is loaded.
#include "resources/program_resources.h"

#include "resources/resource_ids.h"

namespace verbalyn {

namespace {
const IconResource kIcons[] = {{IDI_PROGRAM}};
} // namespace

const ModuleResources& ProgramResources() {
  static const ModuleResources resources{ProgramStrings(), ProgramDialogs(), ProgramMenus(),
                                         ProgramMenuBars(), kIcons};
  return resources;
}

namespace {
// As a module's resources come with the module, these are in place before the program's code runs.
const bool kRegistered = [] {
  RegisterModuleResources(GetModuleHandleW(nullptr), &ProgramResources());
  return true;
}();
} // namespace

} // namespace verbalyn
