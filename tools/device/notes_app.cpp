// The notes application: its window procedure keeps the focus in the text whenever the window is
// activated, as a phone's editor does when a menu or dialog of another program closes over it.
#include "tools/device/notes_app.h"

#include <chrono>
#include <utility>

#include "platform/device.h"
#include "platform/device_state.h"

namespace verbalyn::tools {
namespace {

// Runs a window with an edit control on its own thread and lets other threads read the text by
// message. Start launches Run and waits until the handles are published under mutex_; Run then
// dispatches messages until WM_DESTROY posts the quit. Text posts a numbered kReadText,
// NotesProcedure reads the control on the window's thread and passes the string to TextRead, which
// wakes the caller. Both waits share ready_, so each tests its own condition.
constexpr const char16_t* kClassName = u"VerbalynNotes";
constexpr int kEditId = 100;
// Posted by Text: queued behind the keys that came before, so its answer has seen them all.
constexpr UINT kReadText = WM_USER + 1;
// How long Text waits for an application that does not get round to answering.
constexpr auto kTextPatience = std::chrono::seconds(5);

HWND EditOf(HWND window) { return GetDlgItem(window, kEditId); }

std::u16string TextOf(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  // The extra unit is for the terminator that GetWindowTextW writes, and the resize drops it
  // again: "abc" needs a buffer of 4, 3 are copied, and the text ends at 3.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
  return text;
}

void PaintTitleBar(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT bar{0, device::kScreenHeight - kMenuBarHeight, device::kScreenWidth, device::kScreenHeight};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  DrawTextW(dc, u"Notes", -1, &bar, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  EndPaint(window, &paint);
}

LRESULT NotesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    // Run passes its NotesApplication as the creation parameter; keeping it with the window lets
    // kReadText find the object later.
    SetWindowLongW(
        window, GWL_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    // Returning -1 from WM_CREATE makes the window's creation fail, so Run gets a null window and
    // Start returns false when the edit control cannot be made.
    return CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                           device::kScreenWidth, device::kScreenHeight - kMenuBarHeight, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr,
                           nullptr) != nullptr
               ? 0
               : -1;
  case WM_ACTIVATE:
    if (LOWORD(wParam) != WA_INACTIVE)
      SetFocus(EditOf(window));
    return 0;
  case WM_SETFOCUS:
    SetFocus(EditOf(window));
    return 0;
  case WM_PAINT:
    PaintTitleBar(window);
    return 0;
  case kReadText:
    if (auto* notes = reinterpret_cast<NotesApplication*>(GetWindowLongW(window, GWL_USERDATA)))
      notes->TextRead(static_cast<unsigned long>(wParam), TextOf(EditOf(window)));
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

} // namespace

NotesApplication::~NotesApplication() { Stop(); }

bool NotesApplication::Start() {
  thread_ = std::thread([this] { Run(); });
  std::unique_lock lock(mutex_);
  // started_ is set whether or not the window was made, so a failure ends this wait too.
  ready_.wait(lock, [this] { return started_; });
  return window_ != nullptr;
}

void NotesApplication::Run() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = NotesProcedure;
  windowClass.lpszClassName = kClassName;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, kClassName, u"Notes", WS_VISIBLE, 0, 0, device::kScreenWidth,
                                device::kScreenHeight, nullptr, nullptr, nullptr, this);
  if (window != nullptr) {
    SetForegroundWindow(window);
    SetFocus(EditOf(window));
  }
  {
    std::lock_guard guard(mutex_);
    window_ = window;
    edit_ = window != nullptr ? EditOf(window) : nullptr;
    started_ = true;
  }
  ready_.notify_all();
  if (window == nullptr)
    return;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  device::EndThread();
}

void NotesApplication::Stop() {
  if (!thread_.joinable())
    return;
  // WM_CLOSE is left to the default procedure, which destroys the window; WM_DESTROY then posts
  // the quit that ends the loop in Run, and only then can the join return.
  if (HWND window = Window())
    PostMessageW(window, WM_CLOSE, 0, 0);
  thread_.join();
}

HWND NotesApplication::Window() {
  std::lock_guard guard(mutex_);
  return window_;
}

HWND NotesApplication::Edit() {
  std::lock_guard guard(mutex_);
  return edit_;
}

std::u16string NotesApplication::Text() {
  HWND window = Window();
  if (window == nullptr)
    return {};
  std::unique_lock lock(mutex_);
  // Drawn under the lock, so callers on different threads get different tickets.
  const unsigned long ticket = ++asked_;
  lock.unlock();
  if (!PostMessageW(window, kReadText, static_cast<WPARAM>(ticket), 0))
    return TextOf(Edit());
  lock.lock();
  // A later request may be answered before this caller wakes, so any ticket from its own upwards
  // will do: the caller with ticket 3 accepts the text of ticket 4, which was read later.
  if (!ready_.wait_for(lock, kTextPatience, [&] { return answered_ >= ticket; }))
    return {};
  return text_;
}

void NotesApplication::TextRead(unsigned long ticket, std::u16string text) {
  {
    std::lock_guard guard(mutex_);
    text_ = std::move(text);
    answered_ = ticket;
  }
  ready_.notify_all();
}

} // namespace verbalyn::tools
