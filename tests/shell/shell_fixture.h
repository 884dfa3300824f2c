// A headless device for the resident shell: the program's start on it, the shell's registry key,
// and the long-press menu read and answered as a person would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/notify_window.h"
#include "tests/settings/dialog_script.h"

namespace verbalyn::testing {

class ShellTest : public DialogScriptTest {
protected:
  ShellTest();
  ~ShellTest() override;

  // The steps before the message loop, with `commandLine`.
  ShellStart Start(const char16_t* commandLine = u"");
  // Ends the running copy as IDM_END_PROGRAM does and runs its loop to the end: the exit code.
  int End();

  // The shell's stored values; nothing when the key or the value is missing.
  static std::optional<DWORD> Stored(const char16_t* name);
  static void Store(const char16_t* name, DWORD value);

  // The next menu records its items (a separator as "-", a grayed item in brackets) and where it
  // stood, then chooses `command` (0: dismissed).
  void ChooseInNextMenu(UINT command);
  // Holds the hot key for `ms` and lets it go.
  void LongPress(DWORD ms = 1000);
  int LiveHooks();
  int DialogsOpened(int id);

  std::vector<std::vector<std::string>> menus_;
  std::vector<RECT> menuRects_;
};

} // namespace verbalyn::testing
