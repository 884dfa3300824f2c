// The shell's test fixture.
#include "tests/shell/shell_fixture.h"

#include "platform/device.h"
#include "platform/menu_api.h"
#include "platform/registry_api.h"
#include "platform/resource_api.h"
#include "resources/resource_ids.h"
#include "shell/keyboard_hook.h"
#include "shell/keyboard_hook_state.h"
#include "shell/shell_options.h"

namespace verbalyn::testing {

// Runs the shell on the test device and gives tests the steps and readings they need. Hook and
// shell state live outside the fixture, so both ends of a test reset them. A test calls Start,
// acts, reads what was recorded, and may finish with End. ChooseInNextMenu only registers an
// answer, so it has to come before the LongPress that opens the menu.
ShellTest::ShellTest() {
  ResetKeyboardHookState();
  ResetShellState();
}

ShellTest::~ShellTest() {
  DestroyKeyboardHook();
  ResetKeyboardHookState();
  ResetShellState();
}

ShellStart ShellTest::Start(const char16_t* commandLine) {
  return StartShell(GetModuleHandleW(nullptr), commandLine);
}

int ShellTest::End() {
  // Posted, not sent: the command waits in the queue until RunShellLoop dispatches it.
  PostMessageW(Notify().window, WM_COMMAND, IDM_END_PROGRAM, 0);
  return RunShellLoop();
}

std::optional<DWORD> ShellTest::Stored(const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kShellKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD value = 0, size = sizeof value;
  // A value longer than four bytes fails with ERROR_MORE_DATA and so reads as missing too.
  const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

void ShellTest::Store(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  // A failed assertion returns from Store alone, before the key is used; the calling test runs on,
  // marked as failed.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kShellKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

void ShellTest::ChooseInNextMenu(UINT command) {
  Operator().WhenMenu([this, command](const device::ModalElement& e) {
    menus_.push_back(MenuItems(e.menu));
    menuRects_.push_back(device::MenuRect(e.window));
    // A person lets the held key go before choosing.
    if (GetAsyncKeyState(VK_RETURN) & KEY_DOWN_BIT)
      device::ReleaseKey(VK_RETURN);
    // A command that cannot be chosen dismisses the menu as 0 does, so the menu is not left
    // waiting.
    if (command == 0 || !device::ChooseMenuCommand(e, command))
      device::DismissMenu();
  });
}

void ShellTest::LongPress(DWORD ms) {
  Hold(VK_RETURN);
  Advance(ms);
  // The menu's callback may have released the key already while time advanced.
  if (GetAsyncKeyState(VK_RETURN) & KEY_DOWN_BIT)
    Release(VK_RETURN);
  Pump();
}

int ShellTest::LiveHooks() {
  int live = 0;
  // Removed hooks stay in the device's list with a flag, so its size would count too many.
  for (const auto& hook : device_.Device().hooks)
    live += hook->removed ? 0 : 1;
  return live;
}

int ShellTest::DialogsOpened(int id) {
  int count = 0;
  for (const auto& e : Operator().Seen())
    count += e.kind == device::ModalElement::Kind::Dialog && e.id == id ? 1 : 0;
  return count;
}

} // namespace verbalyn::testing
