// Drives the settings' dialogs as a person would: when a dialog opens, a script of steps runs one
// step at a time, each once the device has handled everything the previous one caused (menus,
// message boxes and nested dialogs, which the operator's rules answer).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {

class DialogScriptTest : public DeviceTest {
public:
  using Step = std::function<void(HWND dialog)>;

protected:
  DialogScriptTest();
  ~DialogScriptTest() override;

  // The next dialog `templateId` that opens runs `steps`. A dialog still open when its steps are
  // used up fails the test and is cancelled.
  void Script(int templateId, std::vector<Step> steps);

  // Steps and rules a person's keys make.
  // The right soft key, and in the menu it opens the item with `command`.
  static Step Choose(UINT command);
  static Step Press(BYTE vk);
  static Step Type(std::u16string text);
  // Pumps the dialog's thread, taking no further step, until `done` answers true (asked before
  // each wait on the queue): a wait for what another thread posts, never for time.
  static Step PumpUntil(std::function<bool(HWND dialog)> done);
  // The next message box with `text` is answered `answer`.
  void Answer(std::u16string text, int answer);

  // The items of list `id` of `dialog`.
  static std::vector<std::u16string> Items(HWND dialog, int id);
  static std::u16string ItemText(HWND list, int index);
  // Every message box seen so far, in order.
  std::vector<std::u16string> Boxes();
};

} // namespace verbalyn::testing
