// Menus and the popup menu window: items, their texts and states, placement beside an area it
// must not cover, and the modal choice by keys.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/menu_api.h"
#include "platform/modal_loop.h"
#include "platform/window_api.h"

using verbalyn::device::Device;

namespace {

// Keeps menus in one table keyed by handle and shows one as a popup window that waits for a key.
// The menu calls look a handle up under the table's mutex and work on its items. TrackPopupMenuEx
// copies the items into a PopupState, sizes and places the window, attaches the state and runs a
// modal loop. PopupProcedure moves the highlight and sets done, which ends that loop; the chosen
// id is then returned or posted to the owner.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::u16string text;
  HMENU submenu = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

class Menus {
public:
  explicit Menus(Device&) {}
  std::mutex mutex;
  std::map<HMENU, Menu> menus;
  // Shifted left by four to make a handle, so the first ones are 0x10 and 0x20. Starting at 1
  // keeps a handle from being null, and the counter only grows, so a destroyed menu's handle is
  // not given out again.
  ULONG_PTR next = 1;
};

Menus& AllMenus() { return verbalyn::device::ServiceOf<Menus>(Device::Get()); }

bool Selectable(const MenuItem& item) { return (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0; }

constexpr int kItemHeight = 16;
constexpr int kSeparatorHeight = 5;

class PopupState final : public verbalyn::device::WindowExtra {
public:
  // A copy of the menu's items, so changing or destroying the menu does not disturb an open popup.
  std::vector<MenuItem> items;
  // Stays -1 when no item can be selected; the Action key then does nothing and the menu closes by
  // a dismissing key.
  int highlighted = -1;
  bool done = false;
  UINT chosen = 0;
};

PopupState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  auto* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<PopupState*>(record->extra.get()) : nullptr;
}

void Move(PopupState& s, int direction) {
  const int n = static_cast<int>(s.items.size());
  // Tries each item once, wrapping at both ends, and keeps the highlight if none is selectable.
  // With three items, down from 2 gives (2 + 1 + 12) % 3 = 0 and up from 0 gives (0 - 1 + 12) % 3
  // = 2. Adding n * 4 keeps the left side of % from going negative. With no highlight yet, down
  // starts at the first item and up at the last.
  for (int step = 1; step <= n; ++step) {
    const int i =
        ((s.highlighted < 0 ? (direction > 0 ? -1 : 0) : s.highlighted) + direction * step + n * 4) % n;
    if (Selectable(s.items[static_cast<std::size_t>(i)])) {
      s.highlighted = i;
      return;
    }
  }
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
  case WM_KEYDOWN:
    switch (wParam) {
    case VK_UP:
    case VK_DOWN:
      Move(*s, wParam == VK_UP ? -1 : 1);
      InvalidateRect(window, nullptr, TRUE);
      break;
    case VK_RETURN:
    case VK_TSOFT1:
      if (s->highlighted >= 0) {
        s->chosen = s->items[static_cast<std::size_t>(s->highlighted)].id;
        s->done = true;
      }
      break;
    case VK_TBACK:
    case VK_LEFT:
    case VK_TSOFT2:
      // 0 is the answer for a dismissed menu.
      s->chosen = 0;
      s->done = true;
      break;
    default:
      break;
    }
    // Other keys are swallowed as well, so they do not reach the default procedure while the menu
    // has the focus.
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SetBkMode(dc, TRANSPARENT);
    // Rows start inside the one-pixel frame drawn by Rectangle. The steps taken here must match
    // the height summed in TrackPopupMenuEx, or the last rows are cut off.
    int y = 1;
    for (std::size_t i = 0; i < s->items.size(); ++i) {
      const MenuItem& item = s->items[i];
      if (item.flags & MF_SEPARATOR) {
        RECT line{2, y + 2, client.right - 2, y + 3};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        y += kSeparatorHeight;
        continue;
      }
      RECT row{1, y, client.right - 1, y + kItemHeight};
      const bool lit = static_cast<int>(i) == s->highlighted;
      if (lit)
        FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, !Selectable(item)
                           ? GetSysColor(COLOR_GRAYTEXT)
                           : (lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT)));
      row.left += 4;
      DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &row,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      y += kItemHeight;
    }
    EndPaint(window, &paint);
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

RECT Place(int width, int height, int x, int y, UINT flags, const RECT* exclude) {
  const int screenW = verbalyn::device::kScreenWidth;
  const int screenH = verbalyn::device::kScreenHeight;
  // Alignment says which edge of the menu x and y stand for: a menu 100 wide, right-aligned at x =
  // 240, starts at 140.
  int left = (flags & TPM_RIGHTALIGN) ? x - width : (flags & TPM_CENTERALIGN) ? x - width / 2 : x;
  int top = (flags & TPM_BOTTOMALIGN) ? y - height : (flags & TPM_VCENTERALIGN) ? y - height / 2 : y;
  auto clamp = [&] {
    // std::clamp needs its upper bound to be no less than the lower one; the inner max ensures
    // that even for a menu larger than the screen.
    left = std::clamp(left, 0, std::max(0, screenW - width));
    top = std::clamp(top, 0, std::max(0, screenH - height));
  };
  clamp();
  if (exclude != nullptr) {
    auto overlaps = [&] {
      // Edges that merely touch do not count as overlap, so a menu placed exactly at the area's
      // bottom is accepted.
      return left < exclude->right && left + width > exclude->left && top < exclude->bottom &&
             top + height > exclude->top;
    };
    // Moves along one axis and keeps the other coordinate. On a screen 320 high with an area from
    // 100 to 120, a menu up to 200 high goes below it. If none of the four places fits, the
    // clamped position stays.
    if (overlaps()) {
      // Below the area, else above it, else beside it: the menu never hides what it is about.
      if (exclude->bottom + height <= screenH)
        top = exclude->bottom;
      else if (exclude->top - height >= 0)
        top = exclude->top - height;
      else if (exclude->right + width <= screenW)
        left = exclude->right;
      else if (exclude->left - width >= 0)
        left = exclude->left - width;
    }
  }
  return RECT{left, top, left + width, top + height};
}

} // namespace

namespace verbalyn::device {
void RegisterPopupMenuClass(Device& device) {
  AddBuiltInClass(device, u"VerbalynPopupMenu", PopupProcedure, WHITE_BRUSH);
}

RECT MenuRect(HWND menuWindow) {
  RECT rect{};
  GetWindowRect(menuWindow, &rect);
  return rect;
}
} // namespace verbalyn::device

HMENU CreatePopupMenu() {
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  HMENU handle = reinterpret_cast<HMENU>((menus.next++) << 4);
  menus.menus[handle] = Menu{};
  return handle;
}

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL DestroyMenu(HMENU menu) {
  // Submenus are gathered first and destroyed after the guard is gone, because the recursive call
  // takes the same non-recursive mutex. The menu is erased before that, so a handle met a second
  // time just returns FALSE.
  std::vector<HMENU> submenus;
  {
    auto& menus = AllMenus();
    std::lock_guard guard(menus.mutex);
    auto it = menus.menus.find(menu);
    if (it == menus.menus.end())
      return FALSE;
    for (const MenuItem& item : it->second.items)
      if (item.submenu != nullptr)
        submenus.push_back(item.submenu);
    menus.menus.erase(it);
  }
  for (HMENU submenu : submenus)
    DestroyMenu(submenu);
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  auto it = menus.menus.find(menu);
  if (it == menus.menus.end())
    return FALSE;
  MenuItem added;
  // MF_BYPOSITION tells how to address an item and is not part of its state, so it is not stored.
  added.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP)
    added.submenu = reinterpret_cast<HMENU>(item);
  else
    added.id = static_cast<UINT>(item);
  if (text != nullptr && (flags & MF_SEPARATOR) == 0)
    added.text = text;
  it->second.items.push_back(std::move(added));
  return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  auto it = menus.menus.find(menu);
  if (it == menus.menus.end())
    return static_cast<UINT>(-1);
  auto& items = it->second.items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Searches this menu's own items and not its submenus; the first match is changed.
    if ((flags & MF_BYPOSITION) ? i == item : items[i].id == item) {
      const UINT previous = items[i].flags & (MF_GRAYED | MF_DISABLED);
      // MF_ENABLED is 0, so passing it clears both bits. Graying an enabled item returns 0, and
      // enabling it again returns MF_GRAYED; -1 means the menu or item was not found.
      items[i].flags = (items[i].flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
      return previous;
    }
  }
  return static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU menu) {
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  auto it = menus.menus.find(menu);
  return it == menus.menus.end() ? -1 : static_cast<int>(it->second.items.size());
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  auto it = menus.menus.find(menu);
  if (it == menus.menus.end() || position < 0 || position >= static_cast<int>(it->second.items.size()))
    return nullptr;
  return it->second.items[static_cast<std::size_t>(position)].submenu;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  if (info == nullptr)
    return FALSE;
  auto& menus = AllMenus();
  std::lock_guard guard(menus.mutex);
  auto it = menus.menus.find(menu);
  if (it == menus.menus.end())
    return FALSE;
  const MenuItem* found = nullptr;
  const auto& items = it->second.items;
  for (std::size_t i = 0; i < items.size() && found == nullptr; ++i)
    if (byPosition ? i == item : (items[i].id == item && (items[i].flags & MF_SEPARATOR) == 0))
      found = &items[i];
  if (found == nullptr)
    return FALSE;
  if (info->fMask & MIIM_ID)
    info->wID = found->id;
  if (info->fMask & MIIM_STATE)
    info->fState = (found->flags & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0;
  if (info->fMask & MIIM_SUBMENU)
    info->hSubMenu = found->submenu;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    info->fType = (found->flags & MF_SEPARATOR) ? MFT_SEPARATOR : MFT_STRING;
    // Here cch is still the buffer's size; afterwards it becomes the full text length. A caller
    // can pass a null buffer first to learn the length, then add one for the terminator.
    if (info->dwTypeData != nullptr && info->cch > 0)
      verbalyn::device::CopyText(found->text, info->dwTypeData, static_cast<int>(info->cch));
    info->cch = static_cast<UINT>(found->text.size());
  }
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params) {
  auto state = std::make_unique<PopupState>();
  {
    auto& menus = AllMenus();
    std::lock_guard guard(menus.mutex);
    auto it = menus.menus.find(menu);
    if (it == menus.menus.end())
      return FALSE;
    state->items = it->second.items;
  }
  if (state->items.empty())
    return FALSE;
  // Height starts with the two frame lines: two items and a separator give 2 + 16 + 5 + 16 = 39.
  // Width is at least 60.
  int width = 60, height = 2;
  const auto metrics = verbalyn::device::MetricsOf(nullptr);
  for (const MenuItem& item : state->items) {
    width = std::max(width, static_cast<int>(item.text.size()) * metrics.width + 12);
    height += (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
  }
  width = std::min(width, verbalyn::device::kScreenWidth);
  height = std::min(height, verbalyn::device::kScreenHeight);
  const RECT place = Place(width, height, x, y, flags, params != nullptr ? &params->rcExclude : nullptr);
  // Highlights the first selectable item, so Action works without moving first.
  Move(*state, 1);
  PopupState* s = state.get();

  // The window's text names the items, as a soft-key bar's names its keys: the window tree shows
  // which menu is open.
  std::u16string names;
  for (const MenuItem& item : s->items) {
    if (!names.empty())
      names += u" | ";
    names += (item.flags & MF_SEPARATOR) ? u"-" : item.text;
  }
  const HWND previousFocus = GetFocus();
  const HWND previousForeground = GetForegroundWindow();
  HWND window = CreateWindowExW(WS_EX_TOPMOST, u"VerbalynPopupMenu", names.c_str(), WS_POPUP | WS_VISIBLE,
                                place.left, place.top, width, height, owner, nullptr, nullptr, nullptr);
  if (window == nullptr)
    return FALSE;
  {
    Device::Lock lock(Device::Get().mutex);
    // From here the window's record owns the state, and s may be used only while the window
    // exists.
    Device::Get().FindLocked(window)->extra = std::move(state);
  }
  // Key messages go to the focus window, so without this the popup would get none.
  SetFocus(window);
  verbalyn::device::ModalElement element;
  element.kind = verbalyn::device::ModalElement::Kind::Menu;
  element.window = window;
  element.menu = menu;
  Device::Get().ModalOpened(element);
  // The window is tested before s is read, since the state goes with the window. A popup destroyed
  // from outside counts as dismissed.
  verbalyn::device::RunModalLoop([&] { return !IsWindow(window) || s->done; });
  const UINT chosen = IsWindow(window) ? s->chosen : 0;
  DestroyWindow(window);
  // Windows may have been destroyed while the loop ran, so both handles are tested before they are
  // used again.
  if (previousForeground != nullptr && IsWindow(previousForeground))
    SetForegroundWindow(previousForeground);
  if (previousFocus != nullptr && IsWindow(previousFocus))
    SetFocus(previousFocus);
  if (flags & TPM_RETURNCMD)
    return static_cast<BOOL>(chosen);
  if (chosen != 0 && owner != nullptr)
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}
