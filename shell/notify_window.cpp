// The notify window procedure, its long-press menu and commands, and the program's start-up.
#include "shell/notify_window.h"

#include "download/dictionary_installer.h"
#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/menu_api.h"
#include "platform/messages.h"
#include "platform/program_main.h"
#include "platform/window_api.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "run/spell_ui.h"
#include "run/target_window.h"
#include "settings/process_settings.h"
#include "shell/hot_key_options.h"
#include "shell/keyboard_hook.h"
#include "shell/keyboard_hook_state.h"
#include "shell/registry_key.h"
#include "shell/shell_options.h"

namespace verbalyn {
namespace {

// Runs the resident program around one window, kept hidden except while the options are open.
// StartShell either hands over to a running copy or loads the options and creates the window,
// whose creation installs the keyboard hook; RunShellLoop then serves messages until the quit
// message. The hook asks through NWM_HOTKEYPRESS whether the key is wanted, the hold timer leads
// to NWM_SHOWMENU, and ShowMenu passes the choice to RunCommand. Notify and Shell hold the state
// shared by these steps.
struct MenuItem {
  WORD command; // 0: a separator
  UINT stringId;
  bool editOnly;
  bool needsSelection;
};
// The separators are marked editOnly too, so a target that is no edit control gets just Options
// and Close with no stray lines between them.
constexpr MenuItem kMenuItems[] = {
    {IDM_SPELL, IDS_SPELL, true, false},
    {IDM_OPTIONS, IDS_OPTIONS, false, false},
    {0, 0, true, false},
    {IDM_SELECT_ALL, IDS_SELECT_ALL, true, false},
    {IDM_SELECT_MODE, IDS_SELECT_MODE, true, false},
    {IDM_CUT, IDS_CUT, true, true},
    {IDM_COPY, IDS_COPY, true, true},
    {IDM_PASTE, IDS_PASTE, true, false},
    {0, 0, true, false},
    {IDCANCEL, IDS_CLOSE, false, false},
};

HWND TargetWindow() {
  HWND target = GetFocusedWindow();
  return target ? target : GetActiveWindow();
}

// Polls the key in the shell's options, while the hook polls its own copy; Create and ShowOptions
// keep the two equal through SetHotKey.
bool HotKeyDown() { return (GetAsyncKeyState(Shell().hotKey) & KEY_DOWN_BIT) != 0; }

void ShowOptions(HWND notifyWindow) {
  ShowWindow(notifyWindow, SW_SHOW);
  ShellOptions& shell = Shell();
  HotKeyOptions options;
  options.hotKey = shell.hotKey;
  options.hideOnStart = shell.hideOnStart;
  options.showMenu = shell.showMenu;
  // The result is not needed: a cancelled dialog leaves the copy as it was, and the comparison
  // below then returns before anything is saved.
  ShowHotKeyOptions(options, notifyWindow);
  ShowWindow(notifyWindow, SW_HIDE);
  if (options.hotKey == shell.hotKey && options.hideOnStart == shell.hideOnStart &&
      options.showMenu == shell.showMenu)
    return;
  shell.hotKey = options.hotKey;
  shell.hideOnStart = options.hideOnStart;
  shell.showMenu = options.showMenu;
  static_cast<void>(SaveShellOptions()); // a failed write keeps the new values for this run
  SetHotKey(shell.hotKey);
}

// The popup menu's position: below the caret, or the screen's centre when the caret's place is
// unknown.
POINT MenuPosition(HWND target, int selectionStart) {
  const LRESULT place = SendMessageW(target, EM_POSFROMCHAR, static_cast<WPARAM>(selectionStart), 0);
  if (place == -1)
    return POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  // The answer packs client coordinates, x in the low word and y in the high word. A caret at
  // (12,20) in a control whose client area starts at screen (0,100) gives (12,120), and the menu
  // opens at (12,160).
  POINT point{LOWORD(static_cast<DWORD_PTR>(place)), HIWORD(static_cast<DWORD_PTR>(place))};
  ClientToScreen(target, &point);
  point.y += 40;
  return point;
}

UINT ChooseFromMenu(HWND target, int selectionStart) {
  const POINT at = MenuPosition(target, selectionStart);
  HMENU menu = CreatePopupMenu();
  const DWORD kind = ClassifyTextWindow(target);
  for (const MenuItem& item : kMenuItems) {
    if (item.editOnly && !(kind & TWK_EDIT))
      continue;
    if (item.command == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, u"");
      continue;
    }
    WCHAR text[64] = {};
    LoadStringW(ModuleInstance(), item.stringId, text, 64);
    const UINT flags = item.needsSelection && !(kind & TWK_SELECTION) ? MF_STRING | MF_GRAYED : MF_STRING;
    AppendMenuW(menu, flags, item.command, text);
  }
  // TPM_RETURNCMD makes the choice come back as the result instead of a WM_COMMAND to the target,
  // which does not know these commands. A menu closed without a choice gives 0, which RunCommand
  // ignores.
  const UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, at.x, at.y, target, nullptr));
  DestroyMenu(menu);
  return command;
}

void ShowMenu(HWND notifyWindow) {
  NotifyWindow& notify = Notify();
  HWND foreground = GetForegroundWindow();
  HWND target = TargetWindow();
  // The menu and the dialogs run their own message loops, so another NWM_SHOWMENU can arrive
  // before this one is finished; it is dropped here. This return comes before the flag is set, so
  // it cannot clear the flag of the call in progress.
  if (notify.menuBusy || !target || !foreground)
    return;
  notify.menuBusy = true;
  int start = 0, end = 0;
  GetEditSelection(target, start, end);
  // With the menu switched off, a long press goes straight to the spelling check.
  UINT command = IDM_SPELL;
  if (Shell().showMenu)
    command = ChooseFromMenu(target, start);
  RunCommand(notifyWindow, command, target);
  SetForegroundWindow(foreground);
  SetActiveWindow(foreground);
  // The target may have been destroyed while the command ran.
  if (IsWindow(target))
    SetFocus(target);
  notify.menuBusy = false;
}

LRESULT Create(HWND window) {
  NotifyWindow& notify = Notify();
  SHMENUBARINFO bar{};
  bar.cbSize = SHMENUBARINFO_PHONE_SIZE;
  bar.hwndParent = window;
  bar.nToolBarId = IDR_NOTIFY_MENU_BAR;
  bar.hInstRes = notify.module;
  notify.menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
  // Set before the hook is installed, so that its first key event is already compared with the
  // stored key and not with the hook's initial one.
  SetHotKey(Shell().hotKey);
  if (!SetKeyboardHook(window, notify.module)) {
    ShowMessage(window, IDS_HOOK_NOT_ALLOWED, MB_ICONEXCLAMATION);
    // Refuses the window: CreateWindowExW then returns null and StartShell gives up.
    return -1;
  }
  return 0;
}

} // namespace

NotifyWindow& Notify() {
  static NotifyWindow notify;
  return notify;
}

// Forgets the handles without destroying the windows behind them, and leaves the hook's own state
// alone.
void ResetShellState() {
  Notify() = NotifyWindow{};
  Shell() = ShellOptions{};
}

// `target` may be null for IDM_OPTIONS, which does not use it. The editing commands classify the
// target again when they run and do nothing unless it is an edit control; unknown commands, 0 and
// IDCANCEL among them, fall through to the default.
void RunCommand(HWND notifyWindow, UINT command, HWND target) {
  const auto editTarget = [target] { return (ClassifyTextWindow(target) & TWK_EDIT) != 0; };
  switch (command) {
  case IDM_SPELL: {
    HWND owner = GetForegroundWindow();
    // The owner is the foreground window, else the active one, else the target itself.
    if (!GetForegroundWindow())
      owner = GetActiveWindow();
    if (!owner)
      owner = target;
    SpellUI_SpellCheck(target, owner);
    break;
  }
  case IDM_OPTIONS:
    ShowOptions(notifyWindow);
    break;
  case IDM_SELECT_ALL:
    if (editTarget())
      SendMessageW(target, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    break;
  case IDM_CUT:
  case IDM_COPY:
  case IDM_PASTE:
    if (editTarget())
      SendMessageW(target, command == IDM_CUT ? WM_CUT : command == IDM_COPY ? WM_COPY : WM_PASTE, 0, 0);
    break;
  case IDM_SELECT_MODE:
    SetSelectMode(IsSelectMode() ? 0 : 1);
    break;
  default:
    break;
  }
}

LRESULT NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    return Create(window);
  case WM_DESTROY:
    if (Notify().menuBar)
      DestroyWindow(Notify().menuBar);
    Notify().menuBar = nullptr;
    // Ends RunShellLoop; WM_CLOSE and IDM_END_PROGRAM get here through DestroyWindow.
    PostQuitMessage(0);
    return 0;
  case WM_CLOSE:
    DestroyWindow(window);
    return 0;
  case WM_COMMAND:
    if (LOWORD(wParam) == IDM_END_PROGRAM) {
      DestroyWindow(window);
      return 0;
    }
    if (LOWORD(wParam) == IDM_OPTIONS) {
      RunCommand(window, IDM_OPTIONS, nullptr);
      return 0;
    }
    break;
  case WM_TIMER:
    if (wParam == IDT_HOTKEYHOLD) {
      KillTimer(window, IDT_HOTKEYHOLD);
      // The timer would repeat, so it is stopped at its first tick. The hook starts a new one only
      // while this field is 0; left set, later holds would never be timed.
      HookState().holdTimer = 0;
      // A tick may already be queued when the key is released, so the key is polled once more
      // before the menu is asked for.
      if (HotKeyDown())
        PostMessageW(window, NWM_SHOWMENU, 0, 0);
    }
    return 0;
  case NWM_HOTKEYPRESS: {
    HWND target = TargetWindow();
    // The hook sends this message and waits for the answer: 1 takes the press, 0 lets it go on to
    // the application. Text windows of other kinds than edit controls are taken as well.
    return target && ClassifyTextWindow(target) != 0 ? 1 : 0;
  }
  case NWM_SHOWMENU:
    ShowMenu(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

ShellStart StartShell(HINSTANCE instance, LPCWSTR commandLine) {
  while (commandLine && (*commandLine == u' ' || *commandLine == u'\t'))
    ++commandLine;
  // A command line of only blanks and tabs counts as empty. Anything else opens the options even
  // when hideOnStart is set.
  const bool given = commandLine && *commandLine;
  NotifyWindow& notify = Notify();
  notify.module = instance;
  RememberModuleInstance(instance);
  SHInitExtraControls();
  WCHAR title[100] = {};
  LoadStringW(instance, IDS_APP_TITLE, title, 100);

  // Class and title must both match, so the title has to be loaded before the search.
  if (HWND running = FindWindowW(kNotifyClassName, title)) {
    ShowWindow(running, SW_SHOW);
    // On Windows Mobile the low bit set in the handle asks for the window's owned windows, such as
    // an open dialog, to come forward too.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) | 1));
    // Posted, not sent, so this copy can exit without waiting for the other's dialog to close.
    PostMessageW(running, WM_COMMAND, IDM_OPTIONS, 0);
    return {};
  }

  // Must come before the window is created, since WM_CREATE reads the hot key from these options.
  LoadShellOptions();
  // A downloaded dictionary opened with the shell becomes a language of the program's settings.
  InstallDictionaryOpener(ProcessSettings());

  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = NotifyWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kNotifyClassName;
  if (!RegisterClassW(&windowClass))
    return {};
  // WM_CREATE runs inside this call, while notify.window is still null, so Create works with the
  // handle it is passed.
  notify.window =
      CreateWindowExW(0, kNotifyClassName, title, 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!notify.window)
    return {};
  if (given || !Shell().hideOnStart) {
    ShowWindow(notify.window, SW_SHOW);
    // Returns only when the dialog is closed. If the person chose to exit there, the quit message
    // is already waiting and RunShellLoop ends at once.
    RunCommand(notify.window, IDM_OPTIONS, nullptr);
  }
  ShowWindow(notify.window, SW_HIDE);
  return {true, 0};
}

int RunShellLoop() {
  MSG message{};
  // A failed retrieval (-1) ends the loop as well: there is nothing left to wait for then.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DestroyKeyboardHook();
  return static_cast<int>(message.wParam);
}

} // namespace verbalyn

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  const verbalyn::ShellStart start = verbalyn::StartShell(instance, commandLine);
  if (!start.started)
    return start.exitCode;
  return verbalyn::RunShellLoop();
}
