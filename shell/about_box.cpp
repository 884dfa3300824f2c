// The About box's procedure, the link's drawing and the browser's start.
#include "shell/about_box.h"

#include <string>

#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/messages.h"
#include "platform/registry_api.h"
#include "platform/shell_api.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "settings/dialog_fitting.h"
#include "settings/web_addresses.h"

namespace verbalyn {
namespace {

// Runs a modal box whose link button is drawn by the program and starts a browser. AboutProcedure
// fills the labels when the box opens, passes the button's draw messages to DrawLinkButton, and
// opens the site on a tap on the link or on IDOK while the link has the focus. OpenWebLink looks
// the browser up in the registry at each call, so no state is kept between calls.
constexpr COLORREF kLinkColour = 0xFF2020;
constexpr COLORREF kVisitedColour = 0x800080;

// A link that opens nothing stays quiet: the person sees no browser come up.
void OpenMakerSite() { static_cast<void>(OpenWebLink((WebSiteUrl() + kAboutLinkPath).c_str())); }

void Open(HWND dialog) {
  InitDialogWithMenuBar(dialog, IDR_ABOUT_MENU_BAR, DialogFit::Keep);
  // The template's second label holds the rights line.
  HWND first = GetWindow(dialog, GW_CHILD);
  // The label is found by its place among the dialog's children, so a control put before it in the
  // template would receive the rights line instead.
  if (HWND rights = first ? GetWindow(first, GW_HWNDNEXT) : nullptr)
    SetWindowTextW(rights, MakerRightsLine);
  SetDlgItemTextW(dialog, IDC_WEB_LINK, WebSiteText().c_str());
}

INT_PTR AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    Open(dialog);
    return 1;
  case WM_DRAWITEM:
    if (wParam == IDC_WEB_LINK)
      DrawLinkButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return 0;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDC_WEB_LINK:
      OpenMakerSite();
      break;
    case IDOK:
      // IDOK also comes from the Enter key, so with the link focused it opens the site and leaves
      // the box open.
      if (GetFocus() == GetDlgItem(dialog, IDC_WEB_LINK))
        OpenMakerSite();
      else
        EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
    case IDM_DONE:
      EndDialog(dialog, IDOK);
      break;
    }
    return 0;
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return 0;
  }
  return 0;
}

} // namespace

void ShowAboutBox(HWND owner) { RunProgramDialog(IDD_ABOUT, owner, AboutProcedure, 0); }

bool OpenWebLink(LPCWSTR url) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"http\\Shell\\Open\\Command", 0, KEY_READ, &key) != ERROR_SUCCESS &&
      RegOpenKeyExW(HKEY_CLASSES_ROOT, u"urlfile\\Shell\\Open\\Command", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  WCHAR command[261] = {}; // 520 bytes of value and a terminator that a full value may lack
  DWORD size = 520;
  const LONG read = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size);
  if (read != ERROR_SUCCESS) {
    RegCloseKey(key);
    return false;
  }
  // A command such as "browser.exe %1" becomes "browser.exe", which CreateProcessW takes as the
  // program to start; a command without a blank is used whole.
  if (WCHAR* blank = wcsrchr(command, u' '))
    *blank = 0;
  // CreateProcessW takes its command line as writable text, so it gets a copy and not the caller's
  // constant string.
  std::u16string line = url;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(command, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      nullptr, &process) != 0;
  if (started) {
    // Closing the two handles does not end the browser; kept open, they would leak with each link
    // followed.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  RegCloseKey(key);
  return started;
}

void DrawLinkButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT rect{};
  GetClientRect(item.hwndItem, &rect);
  WCHAR text[260] = {};
  GetWindowTextW(item.hwndItem, text, 260);

  const COLORREF background = GetSysColor(COLOR_STATIC | SYS_COLOR_INDEX_FLAG);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &rect, brush);
  SetBkColor(dc, background);

  rect.left += 1, rect.top += 1, rect.right -= 1, rect.bottom -= 1;
  if (item.itemState & ODS_FOCUS) {
    // Rectangle fills as well as outlines, so the background brush is selected to let the focus
    // add only a frame.
    HGDIOBJ previous = SelectObject(dc, brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, previous);
  }
  // In a client area of 100 by 20 the frame runs from (1,1) to (99,19) and the text gets (4,2) to
  // (98,18), clear of the frame.
  rect.left += 1 + 2, rect.top += 1, rect.right -= 1, rect.bottom -= 1;

  HGDIOBJ base = reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  if (!base)
    base = GetStockObject(SYSTEM_FONT);
  LOGFONTW font{};
  GetObjectW(base, sizeof font, &font);
  font.lfUnderline = 1;
  font.lfWeight = FW_LIGHT;
  HFONT link = CreateFontIndirectW(&font);
  HGDIOBJ previousFont = SelectObject(dc, link);

  SetTextColor(dc, item.itemState & (ODS_SELECTED | ODS_CHECKED) ? kVisitedColour : kLinkColour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, -1, &rect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);

  // The font must leave the device context before it is deleted.
  SelectObject(dc, previousFont);
  DeleteObject(link);
  DeleteObject(brush);
}

} // namespace verbalyn
