// The phone shell's dialog services: full-screen dialogs, the soft-key bar made from a menu-bar
// resource (two soft keys delivering their commands, a key that opens its popup), the Back key
// handed to the dialog as WM_HOTKEY when the bar is asked to, and grayed soft keys.
#include <map>
#include <mutex>

#include "platform/device_state.h"
#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/menu_api.h"
#include "platform/resource_api.h"
#include "platform/window_api.h"

using verbalyn::device::Device;
using verbalyn::device::InputEvent;

namespace {

// Builds a soft-key bar from resource words and turns key events into commands for the bar's
// parent window. SHCreateMenuBar creates the bar window, hangs a BarState on its record and enters
// it in the shared SoftKeyBars maps. The keyboard stream calls TakeSoftKeys, which looks up the
// foreground window's bar there and posts this message to it. BarProcedure then runs PressSoftKey
// in the bar's own message handling, where a popup may wait for a choice without holding up the
// stream. WM_DESTROY takes the bar out of the maps again.
constexpr UINT MBM_SOFTKEY = WM_USER + 0x300; // the bar's own: a soft key was pressed

struct Button {
  WORD command = 0;
  BYTE state = TBSTATE_ENABLED;
  WORD style = 0;
  std::u16string label;
  // Position of the submenu this key opens in the bar's menu; NOMENU makes the key post its
  // command directly.
  WORD popup = NOMENU;
};

class BarState final : public verbalyn::device::WindowExtra {
public:
  // The bar owns its loaded menu, and DestroyMenu takes the submenus with it.
  ~BarState() override {
    if (menu != nullptr)
      DestroyMenu(menu);
  }
  HWND parent = nullptr;
  std::vector<Button> buttons;
  HMENU menu = nullptr;
};

// Which window has which bar, and the keys each bar hands to its window: read by the keyboard
// stream, which may run on another thread than the bar.
class SoftKeyBars {
public:
  explicit SoftKeyBars(Device&) {}
  std::mutex mutex;
  std::map<HWND, HWND> barOf;                  // parent -> bar
  std::map<HWND, std::map<WORD, WORD>> keysOf; // bar -> key -> SHMBOF_ flags that are set
};

SoftKeyBars& Bars() { return verbalyn::device::ServiceOf<SoftKeyBars>(Device::Get()); }

// Null for an unknown window and for a bar whose state is not attached yet, as while
// CreateWindowExW is still running; BarProcedure then falls back to DefWindowProcW.
BarState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  auto* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<BarState*>(record->extra.get()) : nullptr;
}

// Publishes the labels as the window's text, for example "Call | Menu (grayed)", and asks for a
// repaint. It has to run after a change of label or state, or text and picture stay old.
void UpdateText(HWND bar, const BarState& s) {
  std::u16string text;
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    if (i > 0)
      text += u" | ";
    text += s.buttons[i].label;
    if ((s.buttons[i].state & TBSTATE_ENABLED) == 0)
      text += u" (grayed)";
  }
  DefWindowProcW(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(bar, nullptr, TRUE);
}

void PressSoftKey(HWND bar, BarState& s, std::size_t index) {
  // A bar with one button ignores the right soft key here, although TakeSoftKeys has already taken
  // the event.
  if (index >= s.buttons.size())
    return;
  const Button& button = s.buttons[index];
  if ((button.state & TBSTATE_ENABLED) == 0)
    return;
  if (button.popup != NOMENU && s.menu != nullptr) {
    HMENU popup = GetSubMenu(s.menu, button.popup);
    if (popup == nullptr)
      return;
    // The popup stands on the bar's upper edge: the left key's menu starts at the left screen
    // edge, the right key's ends at the right one.
    const int x = index == 0 ? 0 : verbalyn::device::kScreenWidth;
    const UINT align = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    const UINT command =
        static_cast<UINT>(TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_BOTTOMALIGN | align, x,
                                           verbalyn::device::kScreenHeight - kMenuBarHeight, bar, nullptr));
    // The menu waits for a choice, and the parent may be destroyed meanwhile. A command of 0 means
    // the menu was dismissed.
    if (command != 0 && IsWindow(s.parent))
      PostMessageW(s.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return;
  }
  PostMessageW(s.parent, WM_COMMAND, MAKEWPARAM(button.command, 0), 0);
}

LRESULT BarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  BarState* s = StateOf(bar);
  if (s == nullptr)
    return DefWindowProcW(bar, message, wParam, lParam);
  switch (message) {
  case MBM_SOFTKEY:
    PressSoftKey(bar, *s, wParam);
    return 0;
  case SHCMBM_OVERRIDEKEY: {
    std::lock_guard guard(Bars().mutex);
    auto& flags = Bars().keysOf[bar][static_cast<WORD>(wParam)];
    const WORD mask = LOWORD(static_cast<DWORD_PTR>(lParam));
    const WORD values = HIWORD(static_cast<DWORD_PTR>(lParam));
    // Changes just the flags named in the mask: with flags 0x3, mask 0x1 and values 0x0 the result
    // is 0x2. A key not seen before starts from 0.
    flags = static_cast<WORD>((flags & ~mask) | (values & mask));
    return TRUE;
  }
  case TB_SETBUTTONINFO:
  case TB_GETBUTTONINFO: {
    auto* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
    if (info == nullptr)
      return -1;
    for (std::size_t i = 0; i < s->buttons.size(); ++i) {
      Button& button = s->buttons[i];
      // Buttons are addressed by command id, not by position. The first match wins and its index
      // is the answer; -1 means no button has that command.
      if (button.command != static_cast<WORD>(wParam))
        continue;
      if (message == TB_SETBUTTONINFO) {
        if (info->dwMask & TBIF_STATE)
          button.state = info->fsState;
        if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr)
          button.label = info->pszText;
        UpdateText(bar, *s);
      } else {
        if (info->dwMask & TBIF_STATE)
          info->fsState = button.state;
        if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr)
          verbalyn::device::CopyText(button.label, info->pszText, info->cchText);
      }
      return static_cast<LRESULT>(i);
    }
    return -1;
  }
  case WM_DESTROY: {
    std::lock_guard guard(Bars().mutex);
    Bars().keysOf.erase(bar);
    auto it = Bars().barOf.find(s->parent);
    // A newer bar may have taken this parent's entry, and destroying the older one must not remove
    // it.
    if (it != Bars().barOf.end() && it->second == bar)
      Bars().barOf.erase(it);
    return 0;
  }
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    RECT client;
    GetClientRect(bar, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < s->buttons.size() && i < 2; ++i) {
      // With a client area 240 wide the labels get 4 to 120 and 120 to 236, leaving 4 pixels free
      // at the outer edges.
      RECT half{i == 0 ? 4 : client.right / 2, 0, i == 0 ? client.right / 2 : client.right - 4,
                client.bottom};
      SetTextColor(dc, (s->buttons[i].state & TBSTATE_ENABLED) ? 0xFFFFFF : 0x808080);
      DrawTextW(dc, s->buttons[i].label.c_str(), -1, &half,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (i == 0 ? DT_LEFT : DT_RIGHT));
    }
    EndPaint(bar, &paint);
    return 0;
  }
  case WM_ERASEBKGND:
    // WM_PAINT fills the whole client area, so erasing first would be wasted work.
    return 1;
  default:
    return DefWindowProcW(bar, message, wParam, lParam);
  }
}

// Seen by the keyboard stream before the focus window: soft keys go to the foreground window's
// bar, and the Back key to the window itself when its bar was asked to hand it on.
bool TakeSoftKeys(const InputEvent& event) {
  if (event.vk != VK_TSOFT1 && event.vk != VK_TSOFT2 && event.vk != VK_TBACK)
    return false;
  HWND foreground = GetForegroundWindow();
  HWND bar = nullptr;
  WORD backFlags = 0;
  {
    std::lock_guard guard(Bars().mutex);
    auto it = Bars().barOf.find(foreground);
    if (it == Bars().barOf.end())
      return false;
    bar = it->second;
    auto keys = Bars().keysOf.find(bar);
    if (keys != Bars().keysOf.end()) {
      auto back = keys->second.find(VK_TBACK);
      if (back != keys->second.end())
        backFlags = back->second;
    }
  }
  if (event.vk == VK_TBACK) {
    // Without the notify flag the Back key goes on to the focus window as an ordinary key.
    if ((backFlags & SHMBOF_NOTIFY) == 0)
      return false;
    // Press and release are both taken, but only the press posts, so one stroke does not act twice
    // and the focus window sees no lone release.
    if (!event.up)
      PostMessageW(foreground, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK));
    return true;
  }
  if (!event.up)
    PostMessageW(bar, MBM_SOFTKEY, event.vk == VK_TSOFT1 ? 0 : 1, 0);
  return true;
}

} // namespace

namespace verbalyn::device {
void RegisterMenuBarClass(Device& device) {
  AddBuiltInClass(device, u"menu_worker", BarProcedure, DKGRAY_BRUSH);
  // ProcessInput calls this after the hooks have let an event pass and before the focus window
  // gets it.
  device.keyInterceptor = TakeSoftKeys;
}
} // namespace verbalyn::device

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr || !IsWindow(info->hDlg))
    return FALSE;
  // The dialog leaves the bar's height free at the bottom of the screen. Other requests succeed
  // without any effect.
  if ((info->dwMask & SHIDIM_FLAGS) && (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)))
    SetWindowPos(info->hDlg, nullptr, 0, 0, verbalyn::device::kScreenWidth,
                 verbalyn::device::kScreenHeight - kMenuBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (info == nullptr ||
      (info->cbSize != sizeof(SHMENUBARINFO) && info->cbSize != SHMENUBARINFO_PHONE_SIZE) ||
      !IsWindow(info->hwndParent))
    return FALSE;
  // Cleared first, so a failure further down leaves no stale bar handle with the caller.
  info->hwndMB = nullptr;
  HRSRC found =
      FindResourceW(info->hInstRes, MAKEINTRESOURCEW(static_cast<WORD>(info->nToolBarId)), RT_RCDATA);
  const auto* resource = static_cast<const RcDataResource*>(LoadResource(info->hInstRes, found));
  if (resource == nullptr || resource->words.size() < 2)
    return FALSE;
  const auto words = resource->words;
  const std::size_t count = words[1];
  // Two header words, the menu id and the button count, are followed by seven words for each
  // button; two buttons therefore need 16 words.
  if (words.size() < 2 + count * 7)
    return FALSE;
  auto state = std::make_unique<BarState>();
  state->parent = info->hwndParent;
  bool hasPopup = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Of the seven words, 1 is the command, 2 the state, 3 the style, 4 the label's string id and
    // 6 the popup position.
    const WORD* b = &words[2 + i * 7];
    Button button;
    button.command = b[1];
    button.state = static_cast<BYTE>(b[2]);
    button.style = b[3];
    WCHAR label[64];
    LoadStringW(info->hInstRes, b[4], label, 64);
    button.label = label;
    button.popup = b[6];
    hasPopup = hasPopup || button.popup != NOMENU;
    state->buttons.push_back(std::move(button));
  }
  // If the menu fails to load, the bar is still made and its popup keys post their own command
  // instead.
  if (hasPopup)
    state->menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(words[0]));
  HWND bar = CreateWindowExW(0, u"menu_worker", u"", WS_POPUP | WS_VISIBLE, 0,
                             verbalyn::device::kScreenHeight - kMenuBarHeight, verbalyn::device::kScreenWidth,
                             kMenuBarHeight, info->hwndParent, nullptr, info->hInstRes, nullptr);
  if (bar == nullptr)
    return FALSE;
  // Ownership moves to the window's record below; this pointer remains for UpdateText.
  BarState* s = state.get();
  {
    Device::Lock lock(Device::Get().mutex);
    Device::Get().FindLocked(bar)->extra = std::move(state);
  }
  UpdateText(bar, *s);
  {
    std::lock_guard guard(Bars().mutex);
    // Replaces the parent's earlier entry, so soft keys now go to the newest bar.
    Bars().barOf[info->hwndParent] = bar;
  }
  info->hwndMB = bar;
  return TRUE;
}

BOOL SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND focus = GetFocus();
  if (focus == nullptr)
    return FALSE;
  SendMessageW(focus, message, wParam, lParam);
  return TRUE;
}

BOOL SHInitExtraControls() { return TRUE; }
