// Dialog set-up: the shell's full-screen dialog, the soft-key bar and the fitting of controls.
#include "settings/dialog_fitting.h"

#include "platform/dialog_api.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/resource_api.h"
#include "platform/window_api.h"
#include "resources/module_instance.h"

namespace verbalyn {

namespace {

// Sets up and runs the program's dialogs. RunProgramDialog starts a modal dialog from a template;
// on WM_INITDIALOG its procedure calls InitDialogWithMenuBar, which makes it full-screen, adds the
// soft-key bar and then, if asked, fits the controls to the width reached. Since the bar redirects
// the Back key to the dialog, a procedure that wants the key to work in its edit fields hands it
// on through PassBackKeyToFocus.
constexpr int kClassNameCapacity = 80;

bool IsStretched(LPCWSTR className) {
  for (LPCWSTR name : {u"EDIT", u"LISTBOX", u"STATIC", u"SysListView32"})
    if (_wcsicmp(className, name) == 0)
      return true;
  return false;
}

} // namespace

HWND InitDialogWithMenuBar(HWND dialog, UINT menuBarId, DialogFit fit) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
  if (!SHInitDialog(&init))
    return nullptr;

  SHMENUBARINFO bar{};
  bar.cbSize = SHMENUBARINFO_PHONE_SIZE; // the record's size on the phone, 36
  bar.hwndParent = dialog;
  bar.nToolBarId = menuBarId;
  bar.hInstRes = ModuleInstance();
  if (!SHCreateMenuBar(&bar))
    return nullptr;

  // Back loses its default action (closing the dialog) and reaches the dialog as WM_HOTKEY.
  SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
               MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
  // Fitting comes last because it measures the client area, which the full-screen set-up changes.
  if (fit == DialogFit::FitControls)
    FitDialogControls(dialog);
  return bar.hwndMB;
}

void FitDialogControls(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  const int width = client.right;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR className[kClassNameCapacity] = {};
    if (GetClassNameW(child, className, kClassNameCapacity) == 0)
      continue;
    if (IsStretched(className)) {
      RECT rect{};
      GetWindowRect(child, &rect);
      POINT topLeft{rect.left, rect.top};
      POINT bottomRight{rect.right, rect.bottom};
      // GetWindowRect answers in screen coordinates, while SetWindowPos places a child relative to
      // its parent's client area, so both corners are converted.
      ScreenToClient(dialog, &topLeft);
      ScreenToClient(dialog, &bottomRight);
      const int left = topLeft.x;
      // With a client width of 240 and a left edge of 4, the new width is 240 - 4 - 1 - 4 = 231.
      // The control then ends at 235 and leaves 5 pixels on the right. Top and height stay as they
      // were.
      SetWindowPos(child, nullptr, left, topLeft.y, (width - left - 1) - left, bottomRight.y - topLeft.y,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (_wcsicmp(className, u"msctls_updown32") == 0) {
      SendMessageW(child, UDM_SETBUDDY, 0, 0);
    }
  }
}

bool PassBackKeyToFocus(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_HOTKEY carries the virtual key in the high word of lParam, so other hot keys are left to
  // the caller.
  if (message != WM_HOTKEY || HIWORD(static_cast<DWORD_PTR>(lParam)) != VK_TBACK)
    return false;
  SHSendBackToFocusWindow(message, wParam, lParam);
  return true;
}

INT_PTR RunProgramDialog(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) {
  HINSTANCE module = ModuleInstance();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
  const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
  // One test covers each failed step, as a resource that was not found gives null through loading
  // and locking too.
  if (dialogTemplate == nullptr)
    return -1;
  return DialogBoxIndirectParamW(module, dialogTemplate, owner, procedure, param);
}

} // namespace verbalyn
