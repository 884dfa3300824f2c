// The scripted operator and the keypad actions it and the tests use.
#include "platform/operator.h"

#include "platform/dialog_api.h"
#include "platform/menu_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {

// Rules are tried in the order they were added, and an element that opens is recorded before the
// first unspent rule that matches gets to act on it. The actions answer by pushing key events into
// the device's input stream, not by calling the element. ChooseMenuCommand and AnswerMessageBox
// work out which keys lead to the wanted result, and press nothing when they return false.
void ScriptedOperator::When(Match match, Action action, Repeat repeat) {
  rules_.push_back(Rule{std::move(match), std::move(action), repeat});
}

void ScriptedOperator::WhenDialog(int templateId, Action action, Repeat repeat) {
  When([templateId](
           const ModalElement& e) { return e.kind == ModalElement::Kind::Dialog && e.id == templateId; },
       std::move(action), repeat);
}

void ScriptedOperator::WhenMessageBox(std::u16string text, Action action, Repeat repeat) {
  When(
      [text = std::move(text)](const ModalElement& e) {
        return e.kind == ModalElement::Kind::MessageBox && e.text.find(text) != std::u16string::npos;
      },
      std::move(action), repeat);
}

void ScriptedOperator::WhenMenu(Action action, Repeat repeat) {
  When([](const ModalElement& e) { return e.kind == ModalElement::Kind::Menu; }, std::move(action), repeat);
}

void ScriptedOperator::ModalOpened(const ModalElement& element) {
  seen_.push_back(element);
  for (Rule& rule : rules_) {
    if (rule.used || !rule.match(element))
      continue;
    // The rule is spent before its action runs, so an element that opens from within the action
    // cannot match it again.
    if (rule.repeat == Repeat::Once)
      rule.used = true;
    rule.action(element);
    return;
  }
}

namespace {
// The keypad's own events: not marked as injected.
InputEvent KeypadEvent(BYTE vk) {
  InputEvent event;
  event.vk = vk;
  event.time = GetTickCount();
  return event;
}
} // namespace

void PressKey(BYTE vk) {
  HoldKey(vk);
  ReleaseKey(vk);
}

void HoldKey(BYTE vk) { PushInput({KeypadEvent(vk)}); }

void ReleaseKey(BYTE vk) {
  InputEvent event = KeypadEvent(vk);
  event.up = true;
  PushInput({event});
}

void TypeText(std::u16string_view text) {
  for (char16_t unit : text) {
    InputEvent down;
    // The unit travels in `character`, not as a key code. A character outside the BMP is two units
    // and so makes two presses, four events in all.
    down.vk = VK_PACKET;
    down.character = unit;
    down.time = GetTickCount();
    InputEvent up = down;
    up.up = true;
    PushInput({down, up});
  }
}

bool ChooseMenuCommand(const ModalElement& menu, UINT command) {
  // The menu opens with its first enabled item lit; Down steps over separators and grayed items.
  int downs = -1;
  const int count = GetMenuItemCount(menu.menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE;
    if (!GetMenuItemInfoW(menu.menu, static_cast<UINT>(i), TRUE, &info))
      return false;
    if ((info.fType & MFT_SEPARATOR) || (info.fState & MFS_GRAYED))
      continue;
    // `downs` is the number of enabled items before this one. With Open, a separator, a grayed
    // Save and Exit, Exit gets 1: one Down, then Return.
    ++downs;
    if (info.wID == command) {
      for (int k = 0; k < downs; ++k)
        PressKey(VK_DOWN);
      PressKey(VK_RETURN);
      return true;
    }
  }
  return false;
}

void DismissMenu() { PressKey(VK_TBACK); }

bool AnswerMessageBox(const ModalElement& box, int answer) {
  const UINT type = box.flags & MB_TYPEMASK;
  const bool twoKeys = type == MB_YESNO || type == MB_OKCANCEL || type == MB_YESNOCANCEL;
  if (answer == IDOK || answer == IDYES) {
    PressKey(VK_TSOFT1);
    return true;
  }
  // The second soft key is No where the box has one, so Cancel uses it for OK/Cancel alone; in a
  // Yes/No/Cancel box Cancel falls through to Back.
  if (twoKeys && (answer == IDNO || (answer == IDCANCEL && type == MB_OKCANCEL))) {
    PressKey(VK_TSOFT2);
    return true;
  }
  if (answer == IDCANCEL) {
    PressKey(VK_TBACK);
    return true;
  }
  return false;
}

} // namespace verbalyn::device
