// The terminal operator: menus and message boxes as text, answered by single keys.
#include "tools/verbalyn/terminal_operator.h"

#include <termios.h>
#include <unistd.h>

#include <vector>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

namespace {

// Answers the device's modal elements from a terminal, a file or a pipe. ModalOpened sends menus
// to ShowMenu and boxes to ShowMessageBox, and both take their keys from ReadKey. ShowMenu turns
// the device's entries into items, where a key of 0 marks one that is shown but cannot be chosen,
// and asks until the device accepts a command. The end of input counts as an answer in both, so
// neither waits for ever.
struct Item {
  UINT command;
  std::string text;
  char key;
};

// Keeps the low byte of each unit, so it is exact only up to U+00FF: U+00E9 becomes the byte E9
// and then C3 A9 in UTF-8.
std::string Utf8(const std::u16string& text) {
  std::string latin1;
  for (char16_t unit : text)
    latin1.push_back(static_cast<char>(unit & 0xFF));
  return Latin1ToUtf8(latin1);
}

char KeyOf(UINT command) {
  // Nine suggestions at most get a digit: the third, IDM_FIRST_SUGGESTION + 2, gets '3'.
  if (command >= IDM_FIRST_SUGGESTION && command < IDM_FIRST_SUGGESTION + 9)
    return static_cast<char>('1' + (command - IDM_FIRST_SUGGESTION));
  switch (command) {
  case IDM_IGNORE:
    return 'i';
  case IDM_IGNORE_ALL:
    return 'I';
  case IDM_ADD_TO_DICTIONARY:
    return 'a';
  case IDM_MORE_COMMANDS:
    return 'm';
  case IDM_CANCEL_CHECK:
    return 'x';
  default:
    return 0;
  }
}

} // namespace

TerminalOperator::TerminalOperator(std::FILE* in, std::FILE* out, LineSource source)
    : in_(in), out_(out), source_(std::move(source)) {}

int TerminalOperator::ReadKey() {
  const int fd = fileno(in_);
  if (isatty(fd)) {
    termios saved{};
    tcgetattr(fd, &saved);
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not printed.
    // The saved settings return right after the read, so the terminal is changed only while
    // waiting.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // These two make the read wait, without a time limit, for one byte.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    unsigned char c = 0;
    const ssize_t got = read(fd, &c, 1);
    tcsetattr(fd, TCSANOW, &saved);
    // A failed read gives the same -1 as fgetc at the end of a file, the one value the callers
    // test.
    return got == 1 ? c : -1;
  }
  // Keys from a file or a pipe: line ends between them are not keys.
  for (;;) {
    const int c = std::fgetc(in_);
    if (c != '\n' && c != '\r')
      return c;
  }
}

void TerminalOperator::ModalOpened(const device::ModalElement& element) {
  switch (element.kind) {
  case device::ModalElement::Kind::Menu:
    ShowMenu(element);
    break;
  case device::ModalElement::Kind::MessageBox:
    ShowMessageBox(element);
    break;
  case device::ModalElement::Kind::Dialog:
    // Dialogs are not shown but cancelled. Posting queues the command, so this returns before the
    // dialog handles it.
    PostMessageW(element.window, WM_COMMAND, IDCANCEL, 0);
    break;
  }
}

void TerminalOperator::ShowMenu(const device::ModalElement& menu) {
  std::vector<Item> items;
  std::string title;
  for (int i = 0; i < GetMenuItemCount(menu.menu); ++i) {
    WCHAR text[260] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 260;
    GetMenuItemInfoW(menu.menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR)
      continue;
    // The first greyed entry serves as the heading; later ones become lines without a key.
    if (info.fState & MFS_GRAYED) {
      if (title.empty())
        title = Utf8(text);
      else
        items.push_back({0, Utf8(text), 0}); // "<No Suggestions>"
      continue;
    }
    items.push_back({info.wID, Utf8(text), KeyOf(info.wID)});
  }
  std::string line;
  int start = 0, end = 0;
  source_(line, start, end);
  // Marks the word under its line: columns 4 to 9 give four spaces and five carets. An empty
  // selection still gets one caret.
  std::fprintf(out_, "\n%s\n%s%s\n", line.c_str(), std::string(static_cast<std::size_t>(start), ' ').c_str(),
               std::string(static_cast<std::size_t>(std::max(1, end - start)), '^').c_str());
  std::fprintf(out_, "& %s\n", title.c_str());
  for (const Item& item : items) {
    if (item.key == 0)
      std::fprintf(out_, "   %s\n", item.text.c_str());
    else
      std::fprintf(out_, "%c) %s\n", item.key, item.text.c_str());
  }
  for (;;) {
    std::fprintf(out_, "? ");
    std::fflush(out_);
    const int key = ReadKey();
    std::fprintf(out_, "\n");
    if (key == -1) { // the input ended: stop the check, keeping what was corrected
      device::ChooseMenuCommand(menu, IDM_CANCEL_CHECK);
      return;
    }
    // When the device does not take the ignore command, the space goes on to the items and then to
    // the hint.
    if (key == ' ')
      if (device::ChooseMenuCommand(menu, IDM_IGNORE))
        return;
    for (const Item& item : items)
      if (item.key != 0 && item.key == key && device::ChooseMenuCommand(menu, item.command))
        return;
    std::fprintf(out_, "(one of the keys shown; space ignores)\n");
  }
}

void TerminalOperator::ShowMessageBox(const device::ModalElement& box) {
  // Anything but a yes/no box is printed and answered with OK, without waiting for a key.
  const bool question = (box.flags & MB_TYPEMASK) == MB_YESNO;
  std::fprintf(out_, "%s\n", Utf8(box.text).c_str());
  if (!question) {
    std::fflush(out_);
    device::AnswerMessageBox(box, IDOK);
    return;
  }
  for (;;) {
    std::fprintf(out_, "(y/n) ");
    std::fflush(out_);
    const int key = ReadKey();
    std::fprintf(out_, "\n");
    if (key == 'y' || key == 'Y') {
      device::AnswerMessageBox(box, IDYES);
      return;
    }
    // The end of input counts as no; otherwise this loop would ask for ever.
    if (key == 'n' || key == 'N' || key == -1) {
      device::AnswerMessageBox(box, IDNO);
      return;
    }
  }
}

} // namespace verbalyn::tools
