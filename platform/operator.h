// The person at the device. Every modal element (menu, message box, dialog) tells the operator
// when it has opened; the operator then acts as a person would, by pressing keys or by sending
// the messages a person's keys cause. Without an operator the modal loops wait for input events.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/device_state.h"

namespace verbalyn::device {

class Operator {
public:
  virtual ~Operator() = default;
  // Called on the element's thread, inside its modal loop, once it is shown.
  virtual void ModalOpened(const ModalElement& element) = 0;
};

// An operator that follows a script of rules, for tests: "when message box X opens, answer Yes".
// The first rule that matches an element acts on it; a rule made with `Once` is used up then.
class ScriptedOperator final : public Operator {
public:
  using Match = std::function<bool(const ModalElement&)>;
  using Action = std::function<void(const ModalElement&)>;
  enum class Repeat { Once, Always };

  void When(Match match, Action action, Repeat repeat = Repeat::Once);
  void WhenDialog(int templateId, Action action, Repeat repeat = Repeat::Once);
  // Message boxes whose text contains `text`.
  void WhenMessageBox(std::u16string text, Action action, Repeat repeat = Repeat::Once);
  void WhenMenu(Action action, Repeat repeat = Repeat::Once);

  void ModalOpened(const ModalElement& element) override;

  // Every element that opened, in order, whether a rule acted on it or not.
  const std::vector<ModalElement>& Seen() const { return seen_; }

private:
  struct Rule {
    Match match;
    Action action;
    Repeat repeat;
    bool used = false;
  };
  std::vector<Rule> rules_;
  std::vector<ModalElement> seen_;
};

// What a person does with the keypad: each key goes into the device's input stream.
void PressKey(BYTE vk);
void HoldKey(BYTE vk);
void ReleaseKey(BYTE vk);
// Types `text` as Unicode key events, one press per unit.
void TypeText(std::u16string_view text);

// What a person does with a modal element, by its keys: in an open menu, moves down to the
// enabled item with `command` and presses Action (false when the menu has no such enabled item);
// Back dismisses it. A message box is answered with the soft key (or Back) that gives `answer`.
bool ChooseMenuCommand(const ModalElement& menu, UINT command);
void DismissMenu();
bool AnswerMessageBox(const ModalElement& box, int answer);

} // namespace verbalyn::device
