// The person at a terminal, for `verbalyn check`: each correction menu is shown with the word in
// its line and one key per choice, as aspell's check mode does, and the key typed becomes the
// device keys that choose; questions are answered with y or n.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/operator.h"

namespace verbalyn::tools {

class TerminalOperator final : public device::Operator {
public:
  // `showLine` gives the line of the checked text that holds the selection, as UTF-8, and the
  // selection's columns in it.
  using LineSource = std::function<void(std::string& line, int& wordStart, int& wordEnd)>;
  TerminalOperator(std::FILE* in, std::FILE* out, LineSource source);
  void ModalOpened(const device::ModalElement& element) override;

private:
  // One key; EOF (-1) when the input has ended.
  int ReadKey();
  void ShowMenu(const device::ModalElement& menu);
  void ShowMessageBox(const device::ModalElement& box);

  std::FILE* in_;
  std::FILE* out_;
  LineSource source_;
};

} // namespace verbalyn::tools
