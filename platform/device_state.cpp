// The device record: its making and unmaking, per-thread queues, sent calls across threads, the
// message retrieval shared by GetMessageW and PeekMessageW, and the virtual clock's stepping.
#include "platform/device_state.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "platform/messages.h"
#include "platform/operator.h"
#include "platform/styles.h"
#include "platform/window_api.h"

namespace verbalyn::device {

namespace {

// The process's device. Made on first use and kept in function statics, so that an object of
// static storage that uses the device while it is made (the settings store does) is destroyed
// before the device is.
struct Installed {
  std::mutex mutex;
  std::unique_ptr<Device> owner;
  // Lets Get read the device without the mutex. It is written only under the mutex, together with
  // owner.
  std::atomic<Device*> current{nullptr};
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

// A null window filter admits every window, and 0 to 0 every message. Otherwise both ends count:
// 0x100 to 0x108 admits 0x108 but not 0x113.
bool Matches(const MSG& msg, HWND filter, UINT first, UINT last) {
  if (filter != nullptr && msg.hwnd != filter)
    return false;
  if (first == 0 && last == 0)
    return true;
  return msg.message >= first && msg.message <= last;
}

} // namespace

// Get holds the installation mutex while it makes the first device, so nothing called from here
// may reach for the device through Get; the classes are registered on *this instead.
Device::Device(Options options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<RealClock>()),
      dataDirectory_(options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory),
      modulePath_(std::move(options.modulePath)) {
  RegisterBuiltInClasses(*this);
}

Device::~Device() {
  Lock lock(mutex);
  // Set under the lock before anything is released: from here CallOnThread queues nothing for
  // other threads and RetrieveMessage answers false.
  shuttingDown = true;
  for (auto& [thread, queue] : queues) {
    // Callers still waiting are let go with the result's initial value, 0, although their calls
    // never ran.
    for (auto& call : queue->sent) {
      call->done = true;
      if (call->from != nullptr)
        call->from->wake.notify_all();
    }
    queue->sent.clear();
  }
  WakeAllLocked();
  for (auto& [format, memory] : clipboard.data)
    LocalFree(memory);
  clipboard.data.clear();
}

Device& Device::Get() {
  Installed& installed = TheInstalled();
  if (Device* device = installed.current.load())
    return *device;
  // Looked at again under the mutex, because another thread may have made the device since the
  // first load.
  std::lock_guard guard(installed.mutex);
  if (installed.current.load() == nullptr) {
    installed.owner = std::make_unique<Device>(Options{});
    installed.current = installed.owner.get();
  }
  return *installed.current.load();
}

void Device::Install(std::unique_ptr<Device> device) {
  Installed& installed = TheInstalled();
  std::lock_guard guard(installed.mutex);
  // The windows go while their device is still the current one: their controls' last calls
  // (fonts, menus) land on it and not on a device made afresh.
  if (installed.owner)
    installed.owner->TearDown();
  // The old device is held until current points to the new one, so current does not name a
  // destroyed device in between.
  std::unique_ptr<Device> old = std::move(installed.owner);
  installed.owner = std::move(device);
  installed.current = installed.owner.get();
  old.reset();
}

void Device::TearDown() {
  // The windows are moved out under the lock and destroyed after it ends: the destructors of their
  // controls' state may call back into the device, which would lock the mutex a second time.
  std::map<HWND, std::unique_ptr<Window>> gone;
  {
    Lock lock(mutex);
    gone.swap(windows);
    topLevel.clear();
    timers.clear();
    focus = active = foreground = nullptr;
  }
  gone.clear();
}

void Device::SetOperator(std::shared_ptr<Operator> op) {
  Lock lock(mutex);
  operator_ = std::move(op);
}

std::shared_ptr<Operator> Device::GetOperator() {
  Lock lock(mutex);
  return operator_;
}

void Device::ModalOpened(const ModalElement& element) {
  // The shared pointer keeps the operator alive if it is replaced during the call, and the call
  // runs without the lock so that the operator can use the device.
  if (auto op = GetOperator())
    op->ModalOpened(element);
}

std::vector<COLORREF> Device::Framebuffer() {
  Lock lock(mutex);
  return FramebufferLocked();
}

std::vector<COLORREF>& Device::FramebufferLocked() {
  if (framebuffer_.empty())
    framebuffer_.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0xFFFFFF);
  return framebuffer_;
}

HCURSOR Device::Cursor() {
  Lock lock(mutex);
  return cursor;
}

Window* Device::FindLocked(HWND handle) {
  if (handle == nullptr)
    return nullptr;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

// Makes the queue on first mention, even for a thread that has not called yet. Queues sit behind
// unique pointers, so a reference survives the adding of others while the lock is released.
ThreadQueue& Device::QueueLocked(std::thread::id thread) {
  auto& slot = queues[thread];
  if (!slot) {
    slot = std::make_unique<ThreadQueue>();
    slot->thread = thread;
    slot->threadId = nextThreadId_++;
  }
  return *slot;
}

ThreadQueue* Device::QueueByIdLocked(DWORD threadId) {
  for (auto& [thread, queue] : queues)
    if (queue->threadId == threadId)
      return queue.get();
  return nullptr;
}

void Device::WakeAllLocked() {
  for (auto& [thread, queue] : queues)
    queue->wake.notify_all();
}

HWND Device::NewWindowHandleLocked() {
  // Handles keep their low bits clear: SetForegroundWindow reads the lowest as a flag.
  return reinterpret_cast<HWND>((nextWindow_++) << 4);
}

// Counting starts at 64, so the first handle is 0x400. Stock handles are (object + 1) << 4 and
// stay below that for object numbers up to 62.
HGDIOBJ Device::NewGdiHandleLocked() { return reinterpret_cast<HGDIOBJ>((nextGdi_++) << 4); }
HHOOK Device::NewHookHandleLocked() { return reinterpret_cast<HHOOK>((nextHook_++) << 4); }
HDC Device::NewDcHandleLocked() { return reinterpret_cast<HDC>((nextDc_++) << 4); }

bool Device::RunSentLocked(Lock& lock, ThreadQueue& queue) {
  bool ran = false;
  while (!queue.sent.empty()) {
    std::shared_ptr<SentCall> call = queue.sent.front();
    // Taken off before the lock is released, so that a message loop nested inside the call does
    // not run it again.
    queue.sent.pop_front();
    lock.unlock();
    const LRESULT result = call->call();
    lock.lock();
    // The result is stored before done is set, both under the lock, since the caller reads the
    // result as soon as it sees done.
    call->result = result;
    call->done = true;
    if (call->from != nullptr)
      call->from->wake.notify_all();
    ran = true;
  }
  return ran;
}

LRESULT Device::CallOnThread(Lock& lock, std::thread::id thread, std::function<LRESULT()> call) {
  // A call to the thread itself runs directly; queued, it would wait for a pump that this very
  // thread has to run.
  if (thread == std::this_thread::get_id()) {
    lock.unlock();
    const LRESULT result = call();
    lock.lock();
    return result;
  }
  if (shuttingDown)
    return 0;
  ThreadQueue& target = QueueLocked(thread);
  if (target.ended)
    return 0;
  ThreadQueue& mine = CurrentQueueLocked();
  auto sent = std::make_shared<SentCall>();
  sent->call = std::move(call);
  sent->from = &mine;
  target.sent.push_back(sent);
  target.wake.notify_all();
  while (!sent->done) {
    // Running a call releases the lock, and the awaited answer may arrive meanwhile with its
    // notification unheard. Hence done is tested again before waiting.
    if (RunSentLocked(lock, mine))
      continue;
    mine.wake.wait(lock);
  }
  return sent->result;
}

namespace {

bool VisibleLocked(Device& device, Window* window) {
  while (window != nullptr) {
    if ((window->style & WS_VISIBLE) == 0)
      return false;
    window = device.FindLocked(window->parent);
  }
  return true;
}

// The first window of `thread` waiting to be painted, parents before their children and
// windows further back before those in front.
HWND FindInvalidLocked(Device& device, const std::vector<HWND>& zOrder, std::thread::id thread, HWND filter) {
  for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it) {
    Window* window = device.FindLocked(*it);
    if (window == nullptr || (window->style & WS_VISIBLE) == 0)
      continue;
    // A window with redraw off keeps its invalid mark without getting WM_PAINT, yet its children
    // are still searched.
    if (window->invalid && window->redraw && window->thread == thread && VisibleLocked(device, window) &&
        (filter == nullptr || filter == window->handle))
      return window->handle;
    if (HWND child = FindInvalidLocked(device, window->children, thread, filter))
      return child;
  }
  return nullptr;
}

} // namespace

// Looks in a fixed order: sent calls, posted messages, quit, painting, timers. Only when all have
// nothing does it return or wait, and every wake-up starts again from the top. Sent calls run
// whatever the filter is.
bool Device::RetrieveMessage(MSG* msg, HWND filter, UINT first, UINT last, MessageRemoval removal,
                             WhenEmpty whenEmpty) {
  const bool remove = removal == MessageRemoval::Remove;
  Lock lock(mutex);
  ThreadQueue& queue = CurrentQueueLocked();
  const auto self = std::this_thread::get_id();
  for (;;) {
    RunSentLocked(lock, queue);
    if (shuttingDown)
      return false;

    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
      // A message finds its window when it is delivered: one for a window that is gone is dropped.
      if (it->msg.hwnd != nullptr && FindLocked(it->msg.hwnd) == nullptr) {
        it = queue.posted.erase(it);
        continue;
      }
      if (Matches(it->msg, filter, first, last)) {
        *msg = it->msg;
        // Key state follows the message being answered, not the keyboard's present state. This
        // also happens when the message is only peeked at and stays queued.
        if (it->keys)
          queue.syncKeys = *it->keys;
        if (it->character != 0)
          queue.lastPacket = it->character;
        if (remove)
          queue.posted.erase(it);
        return true;
      }
      ++it;
    }

    const DWORD now = clock_->Now();
    // Quit is a flag and not a queued message, so messages posted after it still come first. A
    // filtered retrieval leaves it pending.
    if (queue.quit && (filter == nullptr) && (first == 0 && last == 0)) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, now, {}};
      if (remove)
        queue.quit = false;
      return true;
    }

    // WM_PAINT is made up from the window's invalid mark, so there is nothing to remove: the same
    // window is answered until that mark is cleared.
    if (first == 0 && last == 0 ? true : (WM_PAINT >= first && WM_PAINT <= last)) {
      if (HWND invalid = FindInvalidLocked(*this, topLevel, self, filter)) {
        *msg = MSG{invalid, WM_PAINT, 0, 0, now, {}};
        return true;
      }
    }

    Timer* dueTimer = nullptr;
    if (first == 0 && last == 0 ? true : (WM_TIMER >= first && WM_TIMER <= last)) {
      for (Timer& timer : timers) {
        if (timer.thread != self || !TickReached(now, timer.due))
          continue;
        if (filter != nullptr && timer.window != filter)
          continue;
        // The signed difference keeps the order when the tick count wraps: 0xFFFFFFF0 minus 0x10
        // is -32, so the first is earlier. Equal due times keep the timer listed first.
        if (dueTimer == nullptr || static_cast<std::int32_t>(timer.due - dueTimer->due) < 0)
          dueTimer = &timer;
      }
    }
    if (dueTimer != nullptr) {
      *msg = MSG{
          dueTimer->window, WM_TIMER, dueTimer->id, reinterpret_cast<LPARAM>(dueTimer->procedure), now, {}};
      // Due at 1000 with a period of 100 and taken at 1350, the timer is next due at 1450.
      if (remove)
        dueTimer->due = now + dueTimer->period; // missed periods are not made up for
      return true;
    }

    if (whenEmpty == WhenEmpty::Return)
      return false;

    std::optional<DWORD> nextDue;
    for (const Timer& timer : timers)
      if (timer.thread == self && (!nextDue || static_cast<std::int32_t>(timer.due - *nextDue) < 0))
        nextDue = timer.due;
    // On a real clock, a timer due at 1050 seen at 1000 gives a wait of 51 ms. A virtual clock
    // does not move by waiting, so there the thread sleeps until Advance or another event wakes
    // it.
    if (nextDue && !clock_->IsVirtual())
      queue.wake.wait_for(lock, std::chrono::milliseconds(static_cast<std::int32_t>(*nextDue - now) + 1));
    else
      queue.wake.wait(lock);
  }
}

void Device::Pump() {
  // The loop ends when nothing is left, so a paint handler has to clear its window's invalid mark
  // or its WM_PAINT keeps coming back.
  MSG msg;
  while (RetrieveMessage(&msg, nullptr, 0, 0, MessageRemoval::Remove, WhenEmpty::Return)) {
    if (msg.message == WM_QUIT) {
      // A quit seen while the test pumps stays for the loop that waits for it.
      Lock lock(mutex);
      CurrentQueueLocked().quit = true;
      CurrentQueueLocked().quitCode = static_cast<int>(msg.wParam);
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Device::Advance(DWORD ms) {
  auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get());
  if (virtualClock == nullptr) {
    clock_->Sleep(ms);
    Pump();
    return;
  }
  const auto self = std::this_thread::get_id();
  // With a timer of period 100 due at 100, advancing 250 from 0 stops at 100 and 200, then sets
  // the clock to 250 and pumps a last time.
  const DWORD target = virtualClock->Now() + ms;
  // Steps from one due timer to the next so that each handler sees the tick it was due at. Timers
  // of other threads are woken and left to their own pumps.
  for (int idleSteps = 0; idleSteps < 1000;) {
    std::optional<DWORD> next;
    {
      Lock lock(mutex);
      const DWORD now = virtualClock->Now();
      for (const Timer& timer : timers) {
        if (!TickReached(target, timer.due))
          continue;
        // A timer of another thread that is already due is passed over: this thread's pump cannot
        // take it, and counting it would hold the clock still.
        const bool reached = TickReached(now, timer.due);
        if (reached && timer.thread != self)
          continue;
        const DWORD at = reached ? now : timer.due;
        if (!next || static_cast<std::int32_t>(at - *next) < 0)
          next = at;
      }
      // Counts steps in a row that do not move the clock. A timer of period 0 is due again at
      // once, and the limit keeps it from looping forever.
      if (next && *next == now)
        ++idleSteps;
      else
        idleSteps = 0;
      virtualClock->Set(next ? *next : target);
      // Threads waiting on a virtual clock have no timeout, so they notice the new time only when
      // woken.
      WakeAllLocked();
    }
    Pump();
    if (!next)
      break;
  }
}

std::string DefaultDataDirectory() {
  // An empty variable counts as unset. With HOME missing too, the path starts at the current
  // directory.
  if (const char* home = std::getenv("VERBALYN_HOME"); home != nullptr && *home != '\0')
    return home;
  const char* user = std::getenv("HOME");
  return std::string(user != nullptr ? user : ".") + "/.local/share/verbalyn";
}

void AddBuiltInClass(Device& device, const char16_t* name, WNDPROC procedure, int stockBrush) {
  auto record = std::make_shared<WindowClass>();
  record->name = name;
  record->procedure = procedure;
  record->background = static_cast<HBRUSH>(StockObjectHandle(stockBrush));
  // Lookups must lower the name the same way. A second class with the same name replaces the
  // first.
  device.classes[Lower(name)] = record;
}

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c + 32);
  return out;
}

namespace {
// Folds to capitals, Latin-1 included: 0xE9 becomes 0xC9. 0xF7 is left out because it is the
// division sign, and 32 below it lies the multiplication sign; 0xFF has no capital within Latin-1.
char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z')
    return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return static_cast<char16_t>(c - 32);
  return c;
}
} // namespace

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) { return CompareIgnoreCase(a, b) == 0; }

// Orders by folded code unit, not by any language's rules. When one text begins the other, the
// shorter comes first: "ab" is before "ABC".
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = Fold(a[i]);
    const char16_t y = Fold(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t TextLength(LPCWSTR text) {
  if (text == nullptr)
    return 0;
  std::size_t n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

int CopyText(std::u16string_view text, LPWSTR buffer, int capacity) {
  // Must precede the subtraction below: a capacity of 0 would become -1 and then a huge unsigned
  // size.
  if (buffer == nullptr || capacity <= 0)
    return 0;
  // One unit is kept for the NUL: with a capacity of 5, "label" is stored as "labe" and the answer
  // is 4.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

} // namespace verbalyn::device
