// Resources of a module: its string table, dialog templates, menus, RCDATA blocks (the soft-key
// menu bars) and icons, kept as C++ data and found by number through the module's handle.
#pragma once

#include <span>

#include "platform/types.h"

struct StringTableEntry {
  UINT id;
  const WCHAR* text;
};

// One control of a dialog template; position and size in dialog units.
struct DialogItemTemplate {
  const WCHAR* className;
  const WCHAR* text;
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

// A dialog template. `resourceId` names it to the operator; the font gives the dialog units.
struct DLGTEMPLATE {
  WORD resourceId;
  DWORD style;
  DWORD exStyle;
  const WCHAR* caption;
  const WCHAR* fontFace;
  WORD pointSize;
  short x, y, cx, cy;
  std::span<const DialogItemTemplate> items;
};

struct MenuItemTemplate {
  UINT flags; // MF_ bits; MF_POPUP items hold `popup`
  UINT id;
  const WCHAR* text;
  std::span<const MenuItemTemplate> popup;
};

struct MenuTemplate {
  WORD id;
  std::span<const MenuItemTemplate> items;
};

struct RcDataResource {
  WORD id;
  std::span<const WORD> words;
};

struct IconResource {
  WORD id;
};

struct ModuleResources {
  std::span<const StringTableEntry> strings;
  std::span<const DLGTEMPLATE> dialogs;
  std::span<const MenuTemplate> menus;
  std::span<const RcDataResource> rcdata;
  std::span<const IconResource> icons;
};

inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(14);

// The program's own module; GetModuleHandleW(nullptr) answers it.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Gives a module its resources (the program's resources register themselves at start).
void RegisterModuleResources(HINSTANCE module, const ModuleResources* resources);

// Copies the string into `buffer` (cut to fit, with a NUL); answers its length, 0 and an empty
// buffer when the module has no such string.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int capacity);
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's record: a DLGTEMPLATE, a MenuTemplate, an RcDataResource or an IconResource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
