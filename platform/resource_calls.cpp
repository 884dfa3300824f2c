// The modules' resources, found by number.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/device_state.h"
#include "platform/menu_api.h"
#include "platform/resource_api.h"

namespace {

// Finds a module's resources by number in the tables registered for its handle.
// RegisterModuleResources has to run first; until then ResourcesOf answers null and lookups fail.
// FindResourceW packs the table and the entry's position into a handle, LoadResource unpacks it
// into a pointer to the record, and LoadMenuW uses both to build a menu. The lock covers only the
// shared map: the tables are read outside it, so they must stay alive and unchanged once
// registered.
struct Modules {
  std::mutex mutex;
  std::map<HINSTANCE, const ModuleResources*> byHandle;
};

// Built on the first call, so a registration made while static objects are being set up already
// finds the map ready.
Modules& AllModules() {
  static Modules modules;
  return modules;
}

const ModuleResources* ResourcesOf(HINSTANCE module) {
  auto& modules = AllModules();
  std::lock_guard guard(modules.mutex);
  // Null stands for the program's own module.
  auto it = modules.byHandle.find(module != nullptr ? module : GetModuleHandleW(nullptr));
  return it == modules.byHandle.end() ? nullptr : it->second;
}

// A resource handle says which table and which entry.
enum class Table : ULONG_PTR { Dialog = 1, Menu = 2, RcData = 3, Icon = 4 };

// The entry at index 2 of the menus gives (3 << 8) | (2 << 4) = 0x320. LoadResource and
// SizeofResource rely on this layout.
HRSRC MakeHandle(Table table, std::size_t index) {
  return reinterpret_cast<HRSRC>((static_cast<ULONG_PTR>(index + 1) << 8) |
                                 (static_cast<ULONG_PTR>(table) << 4));
}

// The first entry with the number wins. The pointer lies inside the table, which lets
// FindResourceW subtract the table's start to get the index.
template <class T> const T* Entry(std::span<const T> table, WORD id) {
  auto it = std::find_if(table.begin(), table.end(), [&](const T& entry) {
    if constexpr (std::is_same_v<T, DLGTEMPLATE>)
      return entry.resourceId == id;
    else
      return entry.id == id;
  });
  return it == table.end() ? nullptr : &*it;
}

// A popup is filled before it is appended, and its handle takes the place of the item's number.
void BuildMenu(HMENU menu, std::span<const MenuItemTemplate> items) {
  for (const MenuItemTemplate& item : items) {
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      BuildMenu(popup, item.popup);
      AppendMenuW(menu, item.flags, reinterpret_cast<UINT_PTR>(popup), item.text);
    } else {
      AppendMenuW(menu, item.flags, item.id, item.text);
    }
  }
}

} // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (moduleName != nullptr)
    return nullptr;
  // A fixed key for the map; nothing here reads memory through it.
  return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00400000));
}

void RegisterModuleResources(HINSTANCE module, const ModuleResources* resources) {
  auto& modules = AllModules();
  std::lock_guard guard(modules.mutex);
  // A second registration for the same module replaces the first.
  modules.byHandle[module] = resources;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0)
    return 0;
  // Emptied before the lookup, so a missing module or string leaves an empty text.
  buffer[0] = 0;
  const ModuleResources* resources = ResourcesOf(module);
  if (resources == nullptr)
    return 0;
  for (const StringTableEntry& entry : resources->strings)
    if (entry.id == id)
      return verbalyn::device::CopyText(entry.text, buffer, capacity);
  return 0;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const ModuleResources* resources = ResourcesOf(module);
  // Names and types given as text are refused before the cast below, which would cut a pointer
  // down to 16 bits.
  if (resources == nullptr || !IS_INTRESOURCE(name) || !IS_INTRESOURCE(type))
    return nullptr;
  const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  if (type == RT_DIALOG) {
    if (const auto* entry = Entry(resources->dialogs, id))
      return MakeHandle(Table::Dialog, static_cast<std::size_t>(entry - resources->dialogs.data()));
  } else if (type == RT_MENU) {
    if (const auto* entry = Entry(resources->menus, id))
      return MakeHandle(Table::Menu, static_cast<std::size_t>(entry - resources->menus.data()));
  } else if (type == RT_RCDATA) {
    if (const auto* entry = Entry(resources->rcdata, id))
      return MakeHandle(Table::RcData, static_cast<std::size_t>(entry - resources->rcdata.data()));
  } else if (type == RT_ICON || type == RT_GROUP_ICON) {
    if (const auto* entry = Entry(resources->icons, id))
      return MakeHandle(Table::Icon, static_cast<std::size_t>(entry - resources->icons.data()));
  }
  return nullptr;
}

// The handle does not record its module, so the caller must pass the one it was found in.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const ModuleResources* resources = ResourcesOf(module);
  if (resources == nullptr || resource == nullptr)
    return nullptr;
  const auto bits = reinterpret_cast<ULONG_PTR>(resource);
  const auto table = static_cast<Table>((bits >> 4) & 0xF);
  // Undoes the + 1 of MakeHandle: 0x320 gives index 2. A value below 0x100 wraps to a huge index,
  // which the size checks refuse.
  const std::size_t index = (bits >> 8) - 1;
  switch (table) {
  case Table::Dialog:
    return index < resources->dialogs.size() ? const_cast<DLGTEMPLATE*>(&resources->dialogs[index]) : nullptr;
  case Table::Menu:
    return index < resources->menus.size() ? const_cast<MenuTemplate*>(&resources->menus[index]) : nullptr;
  case Table::RcData:
    return index < resources->rcdata.size() ? const_cast<RcDataResource*>(&resources->rcdata[index])
                                            : nullptr;
  case Table::Icon:
    return index < resources->icons.size() ? const_cast<IconResource*>(&resources->icons[index]) : nullptr;
  }
  return nullptr;
}

// LoadResource already answers the record's address, so there is nothing left to lock.
LPVOID LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr)
    return 0;
  const auto table = static_cast<Table>((reinterpret_cast<ULONG_PTR>(resource) >> 4) & 0xF);
  // Only RCDATA has a size in bytes, three words giving 6; for the other kinds 1 just says that
  // the resource exists.
  if (table == Table::RcData)
    return static_cast<DWORD>(static_cast<RcDataResource*>(loaded)->words.size() * sizeof(WORD));
  return 1;
}

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, RT_MENU);
  // A failed search needs no check of its own: LoadResource answers null for a null handle.
  const auto* menu = static_cast<const MenuTemplate*>(LoadResource(module, found));
  if (menu == nullptr)
    return nullptr;
  // Each call builds a new menu.
  HMENU result = CreateMenu();
  BuildMenu(result, menu->items);
  return result;
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, RT_ICON);
  if (found == nullptr)
    return nullptr;
  // The handle is the icon's number itself, not a pointer to its record.
  return reinterpret_cast<HICON>(const_cast<LPWSTR>(name));
}
