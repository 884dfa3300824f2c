// Messages and time: sending (direct on the owner thread, carried across threads otherwise),
// posting, the pump calls, the default window procedure, the tick count and timers.
#include <algorithm>

#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

using verbalyn::device::Device;
using verbalyn::device::QueuedMessage;
using verbalyn::device::Window;

namespace {

// Carries window messages from sender to window procedure and keeps the timers. Posted messages go
// into the target thread's queue, and a waiting pump is woken; GetMessageW or PeekMessageW takes
// them out, TranslateMessage may add a character, and DispatchMessageW hands them to the window
// through SendMessageW. What a procedure leaves alone ends in DefWindowProcW. Windows, queues and
// timers belong to the one Device and are touched under its mutex, while window and timer
// procedures are called from here without a lock taken for the call.
Device& D() { return Device::Get(); }

// Calls the window's current procedure on the calling thread, which must be its owner.
LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure;
  {
    // The inner block limits this lock to the lookup, so the procedure runs after it ends. The
    // pointer is read at call time, so a procedure replaced after the send is the one that runs.
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    if (window == nullptr)
      return 0;
    procedure = window->procedure;
  }
  return procedure != nullptr ? procedure(handle, message, wParam, lParam) : 0;
}

// The sign of a held key is one bit of the state, so the other bits are masked away.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & KEY_DOWN_BIT) != 0; }

// The character a key gives, or 0 for keys that type nothing.
WCHAR CharacterOf(WPARAM vk) {
  // Letter keys have the codes of the capital letters: 'A' is 65 and stays 65 with Shift, or
  // becomes 97, 'a', without it.
  if (vk >= 'A' && vk <= 'Z')
    return static_cast<WCHAR>(ShiftDown() ? vk : vk + 32);
  if (vk >= '0' && vk <= '9')
    return static_cast<WCHAR>(vk);
  switch (vk) {
  case VK_SPACE:
    return u' ';
  case VK_RETURN:
    return u'\r';
  case VK_BACK:
    return 0x08;
  case VK_TAB:
    return u'\t';
  default:
    return 0;
  }
}

} // namespace

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return 0;
  // The owner is read under the same lock that CallOnThread receives. The call captures its
  // arguments by value, and CallProcedure looks the window up again, answering 0 if it has gone by
  // then.
  const auto thread = window->thread;
  return D().CallOnThread(lock, thread, [=] { return CallProcedure(handle, message, wParam, lParam); });
}

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Device::Lock lock(D().mutex);
  Device& device = D();
  // Without a window the message goes to the calling thread's own queue; with one it goes to the
  // window's owner, whichever thread posts.
  std::thread::id thread = std::this_thread::get_id();
  if (handle != nullptr) {
    Window* window = device.FindLocked(handle);
    if (window == nullptr)
      return FALSE;
    thread = window->thread;
  }
  auto& queue = device.QueueLocked(thread);
  QueuedMessage entry;
  // The time is taken at posting, not at retrieval, so a message that waits in the queue keeps the
  // moment it was sent.
  entry.msg = MSG{handle, message, wParam, lParam, device.clock().Now(), {}};
  queue.posted.push_back(std::move(entry));
  queue.wake.notify_all();
  return TRUE;
}

// Posts to a thread with no window, so DispatchMessageW will drop the message and the receiving
// loop must handle it itself. Answers FALSE when no queue is found for the id.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Device::Lock lock(D().mutex);
  auto* queue = D().QueueByIdLocked(threadId);
  if (queue == nullptr)
    return FALSE;
  QueuedMessage entry;
  entry.msg = MSG{nullptr, message, wParam, lParam, D().clock().Now(), {}};
  queue->posted.push_back(std::move(entry));
  queue->wake.notify_all();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Device::Lock lock(D().mutex);
  auto& queue = D().CurrentQueueLocked();
  // Quitting is a flag of the queue, not an entry in it. A second call before the quit is taken
  // replaces the exit code.
  queue.quit = true;
  queue.quitCode = exitCode;
  queue.wake.notify_all();
}

BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  // The -1 differs from FALSE, so a loop that only tests for nonzero takes it for a message.
  if (message == nullptr)
    return -1;
  // When the wait ends without a message, the caller gets a made-up WM_QUIT with exit code 0, so
  // its loop ends in the ordinary way.
  if (!D().RetrieveMessage(message, window, filterMin, filterMax, Device::MessageRemoval::Remove,
                           Device::WhenEmpty::Wait)) {
    *message = MSG{nullptr, WM_QUIT, 0, 0, 0, {}};
    return FALSE;
  }
  return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (message == nullptr)
    return FALSE;
  // Only the PM_REMOVE bit counts; without it the message stays for the next call. The answer says
  // whether something was found, so a retrieved WM_QUIT is not singled out as in GetMessageW.
  const auto removal =
      (remove & PM_REMOVE) != 0 ? Device::MessageRemoval::Remove : Device::MessageRemoval::Keep;
  return D().RetrieveMessage(message, window, filterMin, filterMax, removal, Device::WhenEmpty::Return)
             ? TRUE
             : FALSE;
}

// Turns a key press into a WM_CHAR for the same window, with the press's time, position and
// lParam. Keys that type nothing add no message and answer FALSE. Call it before DispatchMessageW,
// as RunModalLoop does.
BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN)
    return FALSE;
  WCHAR character = 0;
  // VK_PACKET stands for a character rather than a key, so the character comes from the queue, not
  // from the key code.
  if (message->wParam == VK_PACKET) {
    Device::Lock lock(D().mutex);
    character = D().CurrentQueueLocked().lastPacket;
  } else {
    character = CharacterOf(message->wParam);
  }
  if (character == 0)
    return FALSE;
  Device::Lock lock(D().mutex);
  auto& queue = D().CurrentQueueLocked();
  QueuedMessage entry;
  entry.msg = MSG{message->hwnd, WM_CHAR, character, message->lParam, message->time, message->pt};
  // The character gets its own copy of the key states, so later changes to the queue's set do not
  // alter what goes with it.
  if (queue.syncKeys)
    entry.keys = std::make_shared<verbalyn::device::KeyStates>(*queue.syncKeys);
  // The character comes next, before any later key of the stream.
  queue.posted.push_front(std::move(entry));
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr)
    return 0;
  // A timer with a procedure carries it in lParam and is called directly on the dispatching
  // thread, even without a window. With lParam 0, WM_TIMER goes to the window like other messages.
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr)
    return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  // The text is copied, so the caller may free its buffer afterwards; null gives an empty text.
  // Marking the window invalid asks for it to be drawn again.
  case WM_SETTEXT: {
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    if (window == nullptr)
      return FALSE;
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    window->text = text != nullptr ? std::u16string(text) : std::u16string();
    window->invalid = true;
    return TRUE;
  }
  case WM_GETTEXT: {
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    if (window == nullptr)
      return 0;
    // wParam carries the size of the caller's buffer and lParam its address.
    return verbalyn::device::CopyText(window->text, reinterpret_cast<LPWSTR>(lParam),
                                      static_cast<int>(wParam));
  }
  case WM_GETTEXTLENGTH: {
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    return window != nullptr ? static_cast<LRESULT>(window->text.size()) : 0;
  }
  case WM_CLOSE:
    DestroyWindow(handle);
    return 0;
  // Goes through an empty paint cycle for windows that do not draw themselves.
  case WM_PAINT: {
    PAINTSTRUCT paint;
    BeginPaint(handle, &paint);
    EndPaint(handle, &paint);
    return 0;
  }
  case WM_ERASEBKGND: {
    HBRUSH brush = nullptr;
    {
      Device::Lock lock(D().mutex);
      Window* window = D().FindLocked(handle);
      if (window == nullptr)
        return 0;
      // The brush is taken under the lock, but the filling is done after it ends. Without a class
      // brush the answer is 0, not erased; 1 means the background was filled.
      brush = window->windowClass->background;
    }
    if (brush == nullptr)
      return 0;
    RECT rect;
    GetClientRect(handle, &rect);
    FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
    return 1;
  }
  case WM_SETREDRAW: {
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    if (window != nullptr) {
      window->redraw = wParam != 0;
      // Switching drawing back on marks the window invalid, so what changed meanwhile gets drawn.
      if (window->redraw)
        window->invalid = true;
    }
    return 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(wParam) != WA_INACTIVE) {
      HWND focus = GetFocus();
      // Focus already on the window or one of its children stays put, so activation does not take
      // it from a child control.
      if (focus == nullptr || (focus != handle && !IsChild(handle, focus)))
        SetFocus(handle);
    }
    return 0;
  default:
    return 0;
  }
}

DWORD GetTickCount() { return D().clock().Now(); }

void Sleep(DWORD milliseconds) {
  D().clock().Sleep(milliseconds);
  // With a virtual clock the waiting threads are woken after the sleep, so they can look at the
  // new time.
  if (D().clock().IsVirtual()) {
    Device::Lock lock(D().mutex);
    D().WakeAllLocked();
  }
}

// Starts a timer, or restarts the one with the same window and id in place, so a pair has one
// entry at most. Without a window the given id is ignored and a new one is handed out, which the
// caller needs for KillTimer.
UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  Device::Lock lock(D().mutex);
  Device& device = D();
  std::thread::id thread = std::this_thread::get_id();
  if (handle != nullptr) {
    Window* window = device.FindLocked(handle);
    if (window == nullptr)
      return 0;
    thread = window->thread;
  } else {
    id = device.nextTimerId++;
  }
  // A period of 0 is raised to 1, so the due time lies after the current tick.
  const UINT period = std::max<UINT>(elapse, 1);
  const DWORD due = device.clock().Now() + period;
  auto existing = std::find_if(device.timers.begin(), device.timers.end(),
                               [&](const auto& timer) { return timer.window == handle && timer.id == id; });
  if (existing != device.timers.end()) {
    existing->period = period;
    existing->due = due;
    existing->procedure = procedure;
  } else {
    device.timers.push_back(verbalyn::device::Timer{handle, id, period, due, procedure, thread});
  }
  // The owner may be waiting for a later moment, so it is woken to take the new due time into
  // account.
  device.QueueLocked(thread).wake.notify_all();
  // Since 0 means failure, a window timer with id 0 answers 1, though it is stored under 0.
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND handle, UINT_PTR id) {
  Device::Lock lock(D().mutex);
  const auto removed =
      std::erase_if(D().timers, [&](const auto& timer) { return timer.window == handle && timer.id == id; });
  return removed != 0 ? TRUE : FALSE;
}
