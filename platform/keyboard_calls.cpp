// The device-wide keyboard: one input stream whose events update the key state, pass the
// low-level hook chain (newest hook first) and then reach the focus window as key messages.
#include <algorithm>

#include "platform/device_state.h"
#include "platform/window_api.h"

using verbalyn::device::Device;
using verbalyn::device::Hook;
using verbalyn::device::InputEvent;

namespace {

// Carries keyboard events from SendInput or PushInput to a window's message queue. PushInput
// appends to the shared input queue, and ProcessInput drains it one event at a time: key table
// first, then the hooks, then the device's interceptor, then DeliverKeyLocked. A nonzero answer
// from the hooks or a true one from the interceptor ends the event there. The device mutex guards
// the queue, the key table and the hook list, and ProcessInput releases it while hooks and
// interceptor run.
Device& D() { return Device::Get(); }

using Chain = std::shared_ptr<const std::vector<std::shared_ptr<Hook>>>;

// The hook chain position of the hook running on this thread, for CallNextHookEx.
thread_local Chain tl_chain;
thread_local std::size_t tl_index = 0;

LRESULT RunHookAt(const Chain& chain, std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
  for (; index < chain->size(); ++index) {
    const std::shared_ptr<Hook>& hook = (*chain)[index];
    {
      Device::Lock lock(D().mutex);
      if (hook->removed)
        continue;
    }
    // Captures by value, so the chain and the hook stay alive for the whole call. The
    // thread-locals tell CallNextHookEx where it stands; saving and restoring them keeps an outer
    // hook's position intact when its procedure leads to another hook running on the same thread.
    auto run = [=]() -> LRESULT {
      Chain savedChain = tl_chain;
      const std::size_t savedIndex = tl_index;
      tl_chain = chain;
      tl_index = index;
      const LRESULT result = hook->procedure(code, wParam, lParam);
      tl_chain = savedChain;
      tl_index = savedIndex;
      return result;
    };
    Device::Lock lock(D().mutex);
    // Returns after one live hook. Those behind it run only if that hook calls CallNextHookEx.
    return D().CallOnThread(lock, hook->thread, run);
  }
  return 0;
}

void ProcessInput() {
  Device& device = D();
  Device::Lock lock(device.mutex);
  // A hook that calls SendInput arrives here again; its events stay queued and the loop already
  // running picks them up in order. Flag and queue are tested under the same lock, so no event is
  // left behind when the loop ends.
  if (device.processingInput)
    return;
  device.processingInput = true;
  while (!device.input.empty()) {
    const InputEvent event = device.input.front();
    device.input.pop_front();
    // Bit 0x80 means down, and 0x01 flips on a fresh press but not on a repeat: 0x00 becomes 0x81,
    // a repeat keeps 0x81, the release gives 0x01 and the next press 0x80.
    BYTE& state = device.asyncKeys[event.vk & 0xFF];
    if (event.up)
      state = static_cast<BYTE>(state & ~0x80);
    else
      state = static_cast<BYTE>((state | 0x80) ^ ((state & 0x80) ? 0 : 0x01));
    // Hooks added during this event are not in the copy; hooks removed meanwhile are still in it
    // and are skipped by their removed flag.
    auto chain = std::make_shared<const std::vector<std::shared_ptr<Hook>>>(device.hooks);
    KBDLLHOOKSTRUCT data{event.vk, event.character,
                         (event.up ? LLKHF_UP : 0u) | (event.injected ? LLKHF_INJECTED : 0u), event.time,
                         event.extra};
    lock.unlock();
    const LRESULT swallowed =
        RunHookAt(chain, 0, HC_ACTION, event.up ? WM_KEYUP : WM_KEYDOWN, reinterpret_cast<LPARAM>(&data));
    bool taken = swallowed != 0;
    if (!taken && device.keyInterceptor)
      taken = device.keyInterceptor(event);
    lock.lock();
    if (!taken)
      verbalyn::device::DeliverKeyLocked(device, event);
  }
  device.processingInput = false;
}

} // namespace

namespace verbalyn::device {

void PushInput(std::vector<InputEvent> events) {
  {
    Device::Lock lock(D().mutex);
    for (InputEvent& event : events)
      D().input.push_back(event);
  }
  ProcessInput();
}

void DeliverKeyLocked(Device& device, const InputEvent& event) {
  HWND target = device.focus != nullptr ? device.focus : device.active;
  Window* window = device.FindLocked(target);
  if (window == nullptr)
    return;
  // A press with character 0x61 gives 0x00610001: repeat count 1 and the character's low byte in
  // bits 16 to 23.
  LPARAM lParam = 1 | (static_cast<LPARAM>(event.character & 0xFF) << 16);
  if (event.up)
    lParam |= (1L << 30) | (1L << 31);
  QueuedMessage entry;
  entry.msg = MSG{target, event.up ? WM_KEYUP : WM_KEYDOWN, event.vk, lParam, event.time, {}};
  // A copy, so later input cannot change the key state that travels with this message.
  entry.keys = std::make_shared<KeyStates>(device.asyncKeys);
  entry.character = event.character;
  auto& queue = device.QueueLocked(window->thread);
  queue.posted.push_back(std::move(entry));
  queue.wake.notify_all();
}

} // namespace verbalyn::device

SHORT GetAsyncKeyState(int virtualKey) {
  Device::Lock lock(D().mutex);
  return (D().asyncKeys[virtualKey & 0xFF] & 0x80) ? KEY_DOWN_BIT : 0;
}

SHORT GetKeyState(int virtualKey) {
  Device::Lock lock(D().mutex);
  auto& queue = D().CurrentQueueLocked();
  const BYTE state = queue.syncKeys ? (*queue.syncKeys)[virtualKey & 0xFF] : D().asyncKeys[virtualKey & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? KEY_DOWN_BIT : 0) | (state & 0x01));
}

HHOOK SetWindowsHookExW(int hookId, HOOKPROC procedure, HINSTANCE, DWORD) {
  if (hookId != WH_KEYBOARD_LL || procedure == nullptr)
    return nullptr;
  Device::Lock lock(D().mutex);
  if (!D().allowHooks)
    return nullptr;
  auto hook = std::make_shared<Hook>();
  hook->handle = D().NewHookHandleLocked();
  hook->procedure = procedure;
  hook->thread = std::this_thread::get_id();
  D().CurrentQueueLocked();
  D().hooks.insert(D().hooks.begin(), hook);
  return hook->handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
  Device::Lock lock(D().mutex);
  auto& hooks = D().hooks;
  auto it =
      std::find_if(hooks.begin(), hooks.end(), [&](const auto& hook) { return hook->handle == handle; });
  if (it == hooks.end())
    return FALSE;
  (*it)->removed = true;
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  // The chain position comes from the hook that is running, not from the handle, so a hook that
  // re-installed itself meanwhile still passes the event to the hooks behind it.
  if (!tl_chain)
    return 0;
  return RunHookAt(tl_chain, tl_index + 1, code, wParam, lParam);
}

UINT SendInput(UINT count, const INPUT* inputs, int size) {
  if (inputs == nullptr || size != static_cast<int>(sizeof(INPUT)))
    return 0;
  std::vector<InputEvent> events;
  const DWORD now = GetTickCount();
  for (UINT i = 0; i < count; ++i) {
    if (inputs[i].type != INPUT_KEYBOARD)
      continue;
    const KEYBDINPUT& key = inputs[i].ki;
    InputEvent event;
    const bool unicode = (key.dwFlags & KEYEVENTF_UNICODE) != 0;
    // A Unicode record has no key of its own: its UTF-16 unit comes in wScan and travels in
    // character.
    event.vk = unicode ? VK_PACKET : key.wVk;
    event.character = unicode ? key.wScan : 0;
    event.up = (key.dwFlags & KEYEVENTF_KEYUP) != 0;
    event.injected = true;
    event.time = key.time != 0 ? key.time : now;
    event.extra = key.dwExtraInfo;
    events.push_back(event);
  }
  verbalyn::device::PushInput(std::move(events));
  return count;
}
