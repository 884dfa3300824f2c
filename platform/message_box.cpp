// Message boxes: a window above all others with the text and its answers on the soft keys.
#include "platform/device_state.h"
#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/modal_loop.h"
#include "platform/window_api.h"

using verbalyn::device::Device;

namespace {

// Shows a text with one or two answers and waits until one is picked. MessageBoxW creates the box
// and its labels, attaches a BoxState and runs a modal loop; BoxProcedure turns keys and commands
// into an answer id, and a nonzero answer ends the loop. Both use AnswersOf, so the labels on
// screen and the keys that act stay in step.
class BoxState final : public verbalyn::device::WindowExtra {
public:
  UINT type = 0;
  int answer = 0;
};

// Null until MessageBoxW has attached the state, so messages sent during creation get default
// handling.
BoxState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  auto* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<BoxState*>(record->extra.get()) : nullptr;
}

// The answers of a box's buttons: left soft key, right soft key, Back.
struct Answers {
  int first;
  int second;
  int back;
};

Answers AnswersOf(UINT type) {
  switch (type & MB_TYPEMASK) {
  case MB_OKCANCEL:
    return {IDOK, IDCANCEL, IDCANCEL};
  case MB_YESNOCANCEL:
    return {IDYES, IDNO, IDCANCEL};
  case MB_YESNO:
    return {IDYES, IDNO, IDNO};
  default:
    // Other types have a single OK. A second answer of 0 means there is no right button, and Back
    // gives OK too.
    return {IDOK, 0, IDOK};
  }
}

LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  const Answers answers = AnswersOf(s->type);
  switch (message) {
  case WM_KEYDOWN:
    if (wParam == VK_TSOFT1 || wParam == VK_RETURN)
      s->answer = answers.first;
    else if (wParam == VK_TSOFT2 && answers.second != 0)
      s->answer = answers.second;
    else if (wParam == VK_TBACK)
      s->answer = answers.back;
    return 0;
  case WM_COMMAND: {
    const int id = LOWORD(wParam);
    // Accepts just the ids this box offers: a yes-no box ignores IDCANCEL, for instance.
    if (id == answers.first || id == answers.second || id == answers.back)
      s->answer = id;
    return 0;
  }
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

const char16_t* Label(int answer) {
  switch (answer) {
  case IDOK:
    return u"OK";
  case IDYES:
    return u"Yes";
  case IDNO:
    return u"No";
  case IDCANCEL:
    return u"Cancel";
  default:
    return u"";
  }
}

} // namespace

namespace verbalyn::device {
void RegisterMessageBoxClass(Device& device) {
  AddBuiltInClass(device, u"VerbalynMessageBox", BoxProcedure, WHITE_BRUSH);
}
} // namespace verbalyn::device

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const HWND previousFocus = GetFocus();
  const HWND previousForeground = GetForegroundWindow();
  HWND box = CreateWindowExW(WS_EX_TOPMOST, u"VerbalynMessageBox", caption != nullptr ? caption : u"",
                             WS_POPUP | WS_VISIBLE, 0, 0, verbalyn::device::kScreenWidth,
                             verbalyn::device::kScreenHeight, owner, nullptr, nullptr, nullptr);
  if (box == nullptr)
    return 0;
  auto state = std::make_unique<BoxState>();
  state->type = type;
  // The window's record takes ownership below; this pointer is good as long as the box exists.
  BoxState* s = state.get();
  {
    Device::Lock lock(Device::Get().mutex);
    Device::Get().FindLocked(box)->extra = std::move(state);
  }
  const int bar = verbalyn::device::kScreenHeight - kMenuBarHeight;
  // The text is inset by 4 pixels on a width of 240 (4 + 232 + 4), and its height of bar - 34 from
  // 30 down ends 4 pixels above the soft-key row.
  CreateWindowExW(0, u"Static", text != nullptr ? text : u"", WS_CHILD | WS_VISIBLE, 4, 30, 232, bar - 34,
                  box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATIC)), nullptr, nullptr);
  const Answers answers = AnswersOf(type);
  // The label's control id is the answer itself, the same value BoxProcedure accepts in a
  // WM_COMMAND.
  CreateWindowExW(0, u"Static", Label(answers.first), WS_CHILD | WS_VISIBLE, 0, bar, 120, kMenuBarHeight, box,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(answers.first)), nullptr, nullptr);
  if (answers.second != 0)
    CreateWindowExW(0, u"Static", Label(answers.second), WS_CHILD | WS_VISIBLE | SS_RIGHT, 120, bar, 120,
                    kMenuBarHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(answers.second)),
                    nullptr, nullptr);
  SetForegroundWindow(box);
  SetFocus(box);
  verbalyn::device::ModalElement element;
  element.kind = verbalyn::device::ModalElement::Kind::MessageBox;
  element.window = box;
  element.text = text != nullptr ? text : u"";
  element.flags = type;
  Device::Get().ModalOpened(element);
  // Tests the window before reading the state that belongs to it.
  verbalyn::device::RunModalLoop([&] { return !IsWindow(box) || s->answer != 0; });
  // A box destroyed while waiting answers as if Back had been pressed: IDNO for a yes-no box,
  // IDCANCEL for an OK-cancel one.
  const int answer = IsWindow(box) ? s->answer : answers.back;
  DestroyWindow(box);
  // The earlier windows may be gone by now, so each is tested before it gets the foreground or
  // focus back.
  if (previousForeground != nullptr && IsWindow(previousForeground))
    SetForegroundWindow(previousForeground);
  if (previousFocus != nullptr && IsWindow(previousFocus))
    SetFocus(previousFocus);
  return answer;
}
