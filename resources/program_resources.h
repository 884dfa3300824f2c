// The program's resources: its string table, dialog templates, menus, soft-key menu bars and icon,
// in the numbers that resources/resource_ids.h names. They belong to the program's module and are found
// through its instance handle like any module's resources.
#pragma once

#include "platform/resource_api.h"

namespace verbalyn {

const ModuleResources& ProgramResources();

// The parts, for the table above and for tests that look at one of them.
std::span<const StringTableEntry> ProgramStrings();
std::span<const DLGTEMPLATE> ProgramDialogs();
std::span<const MenuTemplate> ProgramMenus();
std::span<const RcDataResource> ProgramMenuBars();

} // namespace verbalyn
