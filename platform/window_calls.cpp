// Windows: classes, creation and destruction, the tree in z-order, styles and user data, geometry,
// visibility, focus, activation and the foreground window.
#include <algorithm>

#include "platform/device_state.h"
#include "platform/window_api.h"

using verbalyn::device::Device;
using verbalyn::device::ThreadQueue;
using verbalyn::device::Window;
using verbalyn::device::WindowClass;

namespace {

// Functions whose names end in Locked expect the caller to hold this device's mutex. Window
// procedures call back into the functions below, so messages are sent only after the lock's scope
// has closed.
Device& D() { return Device::Get(); }

// The colour of the screen where no window is.
constexpr COLORREF kEmptyScreen = 0xFFFFFF;

// The list that holds the window's place in the z-order, front first. It is the live list and not
// a copy, so the pointer is good only while the mutex is held. Null when the window names a parent
// that can't be found.
std::vector<HWND>* SiblingsLocked(Device& device, Window& window) {
  if (window.parent != nullptr) {
    Window* parent = device.FindLocked(window.parent);
    return parent != nullptr ? &parent->children : nullptr;
  }
  return &device.topLevel;
}

// A window's rect is relative to its parent, so the position on the screen is the sum up the
// chain: a child at (10, 20) in a top-level window at (5, 30) starts at (15, 50). The walk ends
// where no parent is found.
POINT ScreenOriginLocked(Device& device, Window* window) {
  POINT origin{0, 0};
  while (window != nullptr) {
    origin.x += window->rect.left;
    origin.y += window->rect.top;
    window = device.FindLocked(window->parent);
  }
  return origin;
}

// Climbs by parent and not by owner, so a control leads to its dialog, but a dialog leads to
// itself and not to the window that owns it.
HWND TopLevelOfLocked(Device& device, HWND handle) {
  Window* window = device.FindLocked(handle);
  while (window != nullptr && window->parent != nullptr)
    window = device.FindLocked(window->parent);
  return window != nullptr ? window->handle : nullptr;
}

// Climbs from `handle` towards the top. The root counts as part of its own tree: DestroyWindow
// relies on that to drop the focus from the window itself, and IsChild has to rule it out.
bool IsInTreeLocked(Device& device, HWND root, HWND handle) {
  for (Window* window = device.FindLocked(handle); window != nullptr;
       window = device.FindLocked(window->parent))
    if (window->handle == root)
      return true;
  return false;
}

// Marks the window and its children for painting and wakes the thread that paints them.
void InvalidateTreeLocked(Device& device, Window* window) {
  // Callers hand over the result of a lookup unchecked, so a handle that names nothing ends here.
  if (window == nullptr)
    return;
  window->invalid = true;
  // Woken once per window and not once per tree, because a child may belong to another thread than
  // its parent.
  device.QueueLocked(window->thread).wake.notify_all();
  for (HWND child : window->children)
    InvalidateTreeLocked(device, device.FindLocked(child));
}

// Strict comparisons, as the far edges are exclusive: one rectangle ending at x = 10 and another
// starting there don't intersect.
bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A top-level window has left `area` of the screen (hidden, destroyed or moved): the windows that
// were behind it paint it again, and what no window covers shows the empty screen.
void ExposeLocked(Device& device, const RECT& area) {
  // The rectangles that still cover part of the area. The caller must already have hidden, removed
  // or moved the window, or its old place would count as covered.
  std::vector<RECT> remaining;
  for (HWND handle : device.topLevel) {
    Window* window = device.FindLocked(handle);
    if (window == nullptr || window->destroying || (window->style & WS_VISIBLE) == 0 ||
        !Intersects(window->rect, area))
      continue;
    // The window is painted again as a whole, however small the overlap; there is no record of
    // partly invalid windows.
    InvalidateTreeLocked(device, window);
    remaining.push_back(window->rect);
  }
  const int width = verbalyn::device::kScreenWidth;
  const int height = verbalyn::device::kScreenHeight;
  std::vector<COLORREF>& pixels = device.FramebufferLocked();
  // A window may reach beyond the screen, so the area is clipped before pixels are indexed: a left
  // edge of -20 starts at column 0.
  for (int y = std::max(0, static_cast<int>(area.top)); y < std::min(height, static_cast<int>(area.bottom));
       ++y)
    for (int x = std::max(0, static_cast<int>(area.left)); x < std::min(width, static_cast<int>(area.right));
         ++x) {
      const bool covered = std::any_of(remaining.begin(), remaining.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      });
      if (!covered)
        pixels[static_cast<std::size_t>(y * width + x)] = kEmptyScreen;
    }
}

// Brings a top-level window to the front of the z-order; what was hidden of it is painted anew.
void RaiseLocked(Device& device, HWND handle) {
  // `handle` must be a top-level window, since it is put into this list whether or not it was
  // there. One already in front is left alone and not repainted.
  auto& order = device.topLevel;
  if (!order.empty() && order.front() == handle)
    return;
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  order.insert(order.begin(), handle);
  InvalidateTreeLocked(device, device.FindLocked(handle));
}

// The topmost visible top-level window other than `except`, preferring its owner.
HWND NextToActivateLocked(Device& device, HWND except) {
  // `except` must still have its record here, because its owner is read from it. Closing a dialog
  // thus leads back to the window that opened it, even when another window lies higher.
  if (Window* gone = device.FindLocked(except); gone != nullptr && gone->owner != nullptr) {
    Window* owner = device.FindLocked(gone->owner);
    if (owner != nullptr && !owner->destroying && (owner->style & WS_VISIBLE))
      return owner->handle;
  }
  // The list runs from front to back, so the first match is the topmost.
  for (HWND handle : device.topLevel) {
    Window* window = device.FindLocked(handle);
    if (handle != except && window != nullptr && !window->destroying && (window->style & WS_VISIBLE))
      return handle;
  }
  return nullptr;
}

// Sends WM_DESTROY from the parent down but removes the records from the children up, so a
// procedure handling WM_DESTROY still finds its children. The caller must have set `destroying` on
// the window and must not hold the mutex.
void DestroyTree(HWND handle) {
  SendMessageW(handle, WM_DESTROY, 0, 0);
  // A copy, because each child takes itself out of the parent's list as it goes. It is read after
  // WM_DESTROY, so children the procedure destroyed itself are no longer in it.
  std::vector<HWND> children;
  {
    Device::Lock lock(D().mutex);
    if (Window* window = D().FindLocked(handle))
      children = window->children;
  }
  for (HWND child : children) {
    {
      // Marked before its messages start, so that a DestroyWindow on this child from within a
      // handler is refused instead of running the teardown twice.
      Device::Lock lock(D().mutex);
      if (Window* window = D().FindLocked(child))
        window->destroying = true;
    }
    DestroyTree(child);
  }
  // Declared outside the locked block so that the record outlives the lock and is destroyed after
  // it.
  std::unique_ptr<Window> dead;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    Window* window = device.FindLocked(handle);
    // A handler that ran since the list was copied may already have removed this window.
    if (window == nullptr)
      return;
    if (auto* siblings = SiblingsLocked(device, *window))
      siblings->erase(std::remove(siblings->begin(), siblings->end(), handle), siblings->end());
    // A top-level window uncovers other windows or the empty screen; a child uncovers only its
    // parent, which paints the place again.
    if ((window->style & WS_VISIBLE) != 0) {
      if (window->parent == nullptr)
        ExposeLocked(device, window->rect);
      else if (Window* parent = device.FindLocked(window->parent))
        parent->invalid = true;
    }
    // No timer may outlive its window, or it would go on firing for a handle that names nothing.
    std::erase_if(device.timers, [&](const auto& timer) { return timer.window == handle; });
    if (device.clipboard.owner == handle)
      device.clipboard.owner = nullptr;
    if (device.focus == handle)
      device.focus = nullptr;
    auto it = device.windows.find(handle);
    dead = std::move(it->second);
    device.windows.erase(it);
    // Only top-level windows are ever recorded as owners (CreateWindowExW sees to that), so a
    // child needs no such search. Clearing the link keeps GetParent and GetWindow from answering a
    // dead handle.
    if (dead->parent == nullptr)
      for (auto& [other, record] : device.windows)
        if (record->owner == handle)
          record->owner = nullptr;
  }
  dead.reset(); // the control's own state goes with the mutex released
}

} // namespace

// Classes are stored under the lower-case name, which makes lookups ignore case, while the record
// keeps the spelling given here for GetClassNameW.
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr)
    return 0;
  Device::Lock lock(D().mutex);
  const std::u16string name(windowClass->lpszClassName);
  const std::u16string key = verbalyn::device::Lower(name);
  if (D().classes.count(key) != 0)
    return 0;
  // Shared, because each window holds its class too: a window made earlier keeps working after
  // UnregisterClassW has dropped the name.
  auto record = std::make_shared<WindowClass>();
  record->name = name;
  record->procedure = windowClass->lpfnWndProc;
  record->style = windowClass->style;
  record->instance = windowClass->hInstance;
  record->icon = windowClass->hIcon;
  record->background = windowClass->hbrBackground;
  D().classes[key] = record;
  // Counted after the insertion: with three classes held, this one included, the answer is 0xC003,
  // well apart from the 0 that means failure.
  return static_cast<ATOM>(0xC000 + D().classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (className == nullptr)
    return FALSE;
  Device::Lock lock(D().mutex);
  return D().classes.erase(verbalyn::device::Lower(className)) != 0 ? TRUE : FALSE;
}

// The window enters the tree and the handle table under the lock, and only then does its procedure
// get WM_CREATE. The procedure can therefore already use the handle, for example to make child
// windows.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // A class given by number is refused before the name is read as text, since such a pointer leads
  // to no string.
  if (className == nullptr || IS_INTRESOURCE(className))
    return nullptr;
  HWND handle = nullptr;
  WNDPROC procedure = nullptr;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    auto found = device.classes.find(verbalyn::device::Lower(className));
    if (found == device.classes.end())
      return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = device.FindLocked(parent);
    // A child can't do without a parent. The next check covers the other windows, which may pass
    // null but not a handle that names nothing.
    if (child && parentWindow == nullptr)
      return nullptr;
    if (parent != nullptr && parentWindow == nullptr)
      return nullptr;
    auto window = std::make_unique<Window>();
    handle = device.NewWindowHandleLocked();
    window->handle = handle;
    window->windowClass = found->second;
    // Also copied to a local, as the procedure is called after the lock is released.
    window->procedure = procedure = found->second->procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->instance = instance;
    window->thread = std::this_thread::get_id();
    // CW_USEDEFAULT in x decides for y as well, whatever y holds; the same goes for width and
    // height, which then become the whole screen.
    if (x == CW_USEDEFAULT)
      x = 0, y = 0;
    if (width == CW_USEDEFAULT)
      width = verbalyn::device::kScreenWidth, height = verbalyn::device::kScreenHeight;
    window->rect = RECT{x, y, x + width, y + height};
    window->text = windowName != nullptr ? std::u16string(windowName) : std::u16string();
    if (child) {
      window->parent = parent;
      // For a child the menu argument is a number in a handle's clothing: a menu value of 101
      // makes control 101, which GetDlgItem then finds.
      window->id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
      parentWindow->children.push_back(handle); // siblings keep the order of their making
    } else {
      // An owner given as a control is replaced by the top-level window around it, so owners are
      // always top-level.
      window->owner = parent != nullptr ? TopLevelOfLocked(device, parent) : nullptr;
      // A new top-level window starts in front of the others, though it is neither raised again
      // nor activated here.
      device.topLevel.insert(device.topLevel.begin(), handle);
    }
    device.CurrentQueueLocked();
    device.windows[handle] = std::move(window);
  }
  // Carries the position and size after the defaults were filled in, not the CW_USEDEFAULT the
  // caller may have passed.
  CREATESTRUCTW create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  // Called directly and not through SendMessageW, as the window belongs to this very thread. After
  // a -1 the window goes the normal way, so its procedure still gets WM_DESTROY.
  if (procedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed the window while handling WM_CREATE; the caller must not be
  // given that dead handle.
  if (!IsWindow(handle))
    return nullptr;
  return handle;
}

// Works in a fixed order: mark the window, drop focus and activation, destroy the windows it owns,
// then its own tree, and at last activate the successor. The lock is held only for the first part,
// because the rest runs window procedures.
BOOL DestroyWindow(HWND handle) {
  std::vector<HWND> owned;
  HWND activateNext = nullptr;
  bool wasActive = false;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    Window* window = device.FindLocked(handle);
    // A second call for a window already on its way out answers FALSE, so a WM_DESTROY handler
    // that calls DestroyWindow again doesn't recurse.
    if (window == nullptr || window->destroying)
      return FALSE;
    // The procedures must run on the thread that made the window, so the whole call is repeated
    // there and its answer passed back.
    if (window->thread != std::this_thread::get_id()) {
      const auto thread = window->thread;
      return static_cast<BOOL>(device.CallOnThread(lock, thread, [handle] { return DestroyWindow(handle); }));
    }
    window->destroying = true;
    // Only collected here, since destroying them takes the mutex again. Those already being
    // destroyed are left to the call that is doing it.
    if (window->parent == nullptr)
      for (auto& [other, record] : device.windows)
        if (record->owner == handle && !record->destroying)
          owned.push_back(other);
    // Covers a focused control anywhere below the window, not just the window itself.
    if (device.focus != nullptr && IsInTreeLocked(device, handle, device.focus))
      device.focus = nullptr;
    if (device.active == handle || device.foreground == handle) {
      wasActive = device.active == handle;
      // Chosen now, while the record still tells the owner, but activated only after the tree is
      // gone.
      activateNext = NextToActivateLocked(device, handle);
      if (device.active == handle)
        device.active = nullptr;
      if (device.foreground == handle)
        device.foreground = nullptr;
    }
  }
  for (HWND other : owned)
    DestroyWindow(other);
  DestroyTree(handle);
  // The handlers that ran meanwhile may have destroyed the chosen window too, so it is looked up
  // again.
  if (activateNext != nullptr && IsWindow(activateNext)) {
    if (wasActive)
      SetActiveWindow(activateNext);
    else
      SetForegroundWindow(activateNext);
  }
  return TRUE;
}

// Stays TRUE while a window is being destroyed, until its record is removed; handlers of
// WM_DESTROY can still use the handle.
BOOL IsWindow(HWND handle) {
  Device::Lock lock(D().mutex);
  return D().FindLocked(handle) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  // A window shows only if it and all its parents have WS_VISIBLE. The owner plays no part.
  for (; window != nullptr; window = D().FindLocked(window->parent))
    if ((window->style & WS_VISIBLE) == 0)
      return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND handle) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  // Looks at the window's own style alone: a control in a disabled dialog still counts as enabled.
  return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  // The answer is the earlier state and not success: FALSE means either that the window was
  // enabled or that there is no such window.
  BOOL wasDisabled;
  {
    Device::Lock lock(D().mutex);
    Window* window = D().FindLocked(handle);
    if (window == nullptr)
      return FALSE;
    wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
    window->invalid = true;
  }
  // Sent even when the state stays the same, and after the lock is released.
  SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsChild(HWND parent, HWND handle) {
  Device::Lock lock(D().mutex);
  return handle != parent && IsInTreeLocked(D(), parent, handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return nullptr;
  // A child answers its parent, a top-level window its owner, which may be null.
  return window->parent != nullptr ? window->parent : window->owner;
}

HWND GetWindow(HWND handle, UINT relation) {
  Device::Lock lock(D().mutex);
  Device& device = D();
  Window* window = device.FindLocked(handle);
  if (window == nullptr)
    return nullptr;
  if (relation == GW_CHILD)
    return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER)
    return window->owner;
  // The remaining relations are positions in the sibling list. Its front is the topmost window, so
  // GW_HWNDNEXT moves towards the back.
  auto* siblings = SiblingsLocked(device, *window);
  if (siblings == nullptr || siblings->empty())
    return nullptr;
  auto at = std::find(siblings->begin(), siblings->end(), handle);
  switch (relation) {
  case GW_HWNDFIRST:
    return siblings->front();
  case GW_HWNDLAST:
    return siblings->back();
  case GW_HWNDNEXT:
    // Null at the end of the list, and also when the window isn't in it.
    return at == siblings->end() || at + 1 == siblings->end() ? nullptr : *(at + 1);
  case GW_HWNDPREV:
    return at == siblings->begin() || at == siblings->end() ? nullptr : *(at - 1);
  default:
    return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(dialog);
  if (window == nullptr)
    return nullptr;
  // Searches direct children only. If several share the id, the first in sibling order wins.
  for (HWND child : window->children)
    if (Window* control = D().FindLocked(child); control != nullptr && control->id == id)
      return child;
  return nullptr;
}

int GetDlgCtrlID(HWND handle) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  return window != nullptr ? window->id : 0;
}

int GetClassNameW(HWND handle, LPWSTR className, int maxCount) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return 0;
  return verbalyn::device::CopyText(window->windowClass->name, className, maxCount);
}

LONG_PTR GetWindowLongW(HWND handle, int index) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return 0;
  switch (index) {
  case GWL_STYLE:
    // Passes through the 32-bit LONG, so a style with its highest bit set comes back negative.
    // Keep this in step with SetWindowLongW, which converts the same way.
    return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
  case GWL_EXSTYLE:
    return static_cast<LONG_PTR>(window->exStyle);
  case GWL_ID:
    return window->id;
  case GWL_USERDATA:
    return window->userData;
  case GWL_WNDPROC:
    return reinterpret_cast<LONG_PTR>(window->procedure);
  case GWL_HINSTANCE:
    return reinterpret_cast<LONG_PTR>(window->instance);
  default:
    // Indexes from 0 up are slots kept per window. One never written reads as 0, and reading it
    // adds no entry.
    if (index >= 0) {
      auto it = window->dialogSlots.find(index);
      return it == window->dialogSlots.end() ? 0 : it->second;
    }
    return 0;
  }
}

// Answers the value replaced, so 0 can mean an earlier value of 0 as well as a failure.
LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return 0;
  LONG_PTR previous = 0;
  switch (index) {
  case GWL_STYLE:
    previous = static_cast<LONG>(window->style);
    // Only the bits change here. Use ShowWindow to show or hide: it also sends WM_SHOWWINDOW and
    // repaints what lay behind.
    window->style = static_cast<DWORD>(value);
    window->invalid = true;
    break;
  case GWL_EXSTYLE:
    previous = window->exStyle;
    window->exStyle = static_cast<DWORD>(value);
    break;
  case GWL_ID:
    previous = window->id;
    window->id = static_cast<int>(value);
    break;
  case GWL_USERDATA:
    previous = window->userData;
    window->userData = value;
    break;
  case GWL_WNDPROC:
    // A caller that replaces the procedure needs this answer to hand messages on through
    // CallWindowProcW.
    previous = reinterpret_cast<LONG_PTR>(window->procedure);
    window->procedure = reinterpret_cast<WNDPROC>(value);
    break;
  default:
    if (index < 0)
      return 0;
    previous = window->dialogSlots[index];
    window->dialogSlots[index] = value;
  }
  return previous;
}

int GetWindowTextW(HWND handle, LPWSTR text, int maxCount) {
  if (text == nullptr || maxCount <= 0)
    return 0;
  // Emptied first, so the caller holds a terminated string even if nobody answers the message.
  text[0] = 0;
  // Asked by message and not read from the record, so a window's own procedure can supply the
  // text.
  return static_cast<int>(
      SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle) {
  return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  if (!IsWindow(handle))
    return FALSE;
  return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

// Searches top-level windows from the front. A null argument matches anything; the class name
// ignores case, the title must be equal. The title comes from the record, so no procedure runs
// under the lock.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  Device::Lock lock(D().mutex);
  for (HWND handle : D().topLevel) {
    Window* window = D().FindLocked(handle);
    if (window == nullptr || window->destroying)
      continue;
    if (className != nullptr && !verbalyn::device::EqualsIgnoreCase(window->windowClass->name, className))
      continue;
    if (windowName != nullptr && window->text != windowName)
      continue;
    return handle;
  }
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return 0;
  // All windows report process 1. For an unknown handle the caller's variable is left as it was.
  if (processId != nullptr)
    *processId = 1;
  return D().QueueLocked(window->thread).threadId;
}

DWORD GetCurrentThreadId() {
  Device::Lock lock(D().mutex);
  return D().CurrentQueueLocked().threadId;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  if (rect == nullptr)
    return FALSE;
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  // The position comes from the walk up the parents and the size from the window's own rect: a
  // child with rect (10, 20, 40, 50) in a window at (5, 30) gives (15, 50, 45, 80).
  const POINT origin = ScreenOriginLocked(D(), window);
  *rect = RECT{origin.x, origin.y, origin.x + (window->rect.right - window->rect.left),
               origin.y + (window->rect.bottom - window->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  if (rect == nullptr)
    return FALSE;
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
  if (point == nullptr)
    return FALSE;
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  // With no frame, the client origin is the window's corner: for an origin of (15, 50), client
  // point (2, 3) becomes (17, 53). ScreenToClient subtracts the same origin.
  const POINT origin = ScreenOriginLocked(D(), window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
  if (point == nullptr)
    return FALSE;
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  const POINT origin = ScreenOriginLocked(D(), window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Settles rectangle, z-order and visibility in one locked step and sends WM_MOVE and WM_SIZE
// afterwards, each only if that part really changed.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  bool moved = false;
  bool sized = false;
  RECT now{};
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    Window* window = device.FindLocked(handle);
    if (window == nullptr)
      return FALSE;
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0) {
      // The far edges shift before the near ones are overwritten, since the distance is measured
      // from the old corner: left 10, right 40 and x = 25 give right 55, then left 25.
      rect.right += x - rect.left;
      rect.bottom += y - rect.top;
      rect.left = x;
      rect.top = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
      // Measured from the left edge just set, so this must follow the move. A negative size
      // becomes 0.
      rect.right = rect.left + std::max(0, width);
      rect.bottom = rect.top + std::max(0, height);
    }
    moved = rect.left != window->rect.left || rect.top != window->rect.top;
    sized = (rect.right - rect.left) != (window->rect.right - window->rect.left) ||
            (rect.bottom - rect.top) != (window->rect.bottom - window->rect.top);
    const RECT before = window->rect;
    // Read before the flags below change the style, as only a window that was on the screen can
    // uncover anything.
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    window->rect = now = rect;
    if ((flags & SWP_NOZORDER) == 0) {
      if (auto* siblings = SiblingsLocked(device, *window)) {
        // Taken out before being put back, so the handle is in the list once; the position of
        // `insertAfter` is looked up only after that, because the removal shifts the entries.
        siblings->erase(std::remove(siblings->begin(), siblings->end(), handle), siblings->end());
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
          siblings->insert(siblings->begin(), handle);
        else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST)
          siblings->push_back(handle);
        else {
          // Placed directly behind `insertAfter`, or at the very back when that window isn't a
          // sibling.
          auto at = std::find(siblings->begin(), siblings->end(), insertAfter);
          siblings->insert(at == siblings->end() ? at : at + 1, handle);
        }
      }
    }
    if (flags & SWP_SHOWWINDOW)
      window->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
      window->style &= ~WS_VISIBLE;
    // Runs after the new rect and style are stored. A visible window moved from columns 0-100 to
    // 50-150 then counts as covering 50-100 itself, and only the rest of its old place is given
    // back.
    if (window->parent == nullptr && wasVisible && (moved || sized || (window->style & WS_VISIBLE) == 0))
      ExposeLocked(device, before);
    InvalidateTreeLocked(device, window);
    if (Window* parent = device.FindLocked(window->parent))
      parent->invalid = true;
  }
  // Uses the copied rectangle, as the window may change once the lock is gone. The position is
  // relative to the parent and packed in 16-bit halves, so a left edge of -5 travels as 0xFFFB.
  if (moved)
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.left), static_cast<WORD>(now.top)));
  if (sized)
    SendMessageW(
        handle, WM_SIZE, 0,
        MAKELPARAM(static_cast<WORD>(now.right - now.left), static_cast<WORD>(now.bottom - now.top)));
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every command but SW_HIDE simply shows the window. The answer tells whether it was visible
// before, not whether the call worked.
BOOL ShowWindow(HWND handle, int command) {
  bool wasVisible;
  HWND activateNext = nullptr;
  bool wasActive = false;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    Window* window = device.FindLocked(handle);
    if (window == nullptr)
      return FALSE;
    wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
      // Cleared before ExposeLocked, which would otherwise take the window as still covering its
      // place.
      window->style &= ~WS_VISIBLE;
      if (wasVisible && window->parent == nullptr)
        ExposeLocked(device, window->rect);
      if (window->parent == nullptr && (device.active == handle || device.foreground == handle)) {
        wasActive = device.active == handle;
        activateNext = NextToActivateLocked(device, handle);
      }
    } else {
      window->style |= WS_VISIBLE;
      InvalidateTreeLocked(device, window);
    }
    if (Window* parent = device.FindLocked(window->parent))
      parent->invalid = true;
  }
  // Sent only on a change: hiding a visible window compares true with false and sends, showing it
  // again compares true with true and doesn't.
  if (wasVisible != (command != SW_HIDE))
    SendMessageW(handle, WM_SHOWWINDOW, command != SW_HIDE ? TRUE : FALSE, 0);
  if (activateNext != nullptr) {
    if (wasActive)
      SetActiveWindow(activateNext);
    else
      SetForegroundWindow(activateNext);
  }
  return wasVisible ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
  switch (index) {
  case SM_CXSCREEN:
    return verbalyn::device::kScreenWidth;
  case SM_CYSCREEN:
    return verbalyn::device::kScreenHeight;
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
    // The width of a vertical scroll bar and the height of a horizontal one, in pixels.
    return 7;
  case SM_CXBORDER:
  case SM_CYBORDER:
    return 1;
  default:
    return 0;
  }
}

// Switches focus and, if needed, the active window under the lock, then sends the messages in
// order: WM_ACTIVATE to the window that lost activation, WM_KILLFOCUS, WM_SETFOCUS. Null as
// argument takes the focus away from everyone.
HWND SetFocus(HWND handle) {
  HWND previous;
  HWND top = nullptr;
  HWND previousActive = nullptr;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    if (handle != nullptr && device.FindLocked(handle) == nullptr)
      return nullptr;
    previous = device.focus;
    // Nothing is sent when the focus doesn't move, so a WM_SETFOCUS handler may set the focus to
    // its own window without looping.
    if (previous == handle)
      return previous;
    device.focus = handle;
    top = TopLevelOfLocked(device, handle);
    if (top != nullptr && device.active != top) {
      previousActive = device.active;
      device.active = device.foreground = top;
      RaiseLocked(device, top);
    } else {
      // From here on a null `top` means that activation didn't change.
      top = nullptr;
    }
  }
  if (top != nullptr) {
    if (previousActive != nullptr)
      SendMessageW(previousActive, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  }
  if (previous != nullptr)
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  // The handlers just called may have moved the focus on; the window is told only if it still has
  // it.
  if (handle != nullptr && GetFocus() == handle)
    SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  Device::Lock lock(D().mutex);
  return D().focus;
}

HWND SetActiveWindow(HWND handle) {
  HWND previous;
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    // A control stands for the top-level window around it, so only top-level windows become
    // active.
    handle = TopLevelOfLocked(device, handle);
    if (handle == nullptr)
      return nullptr;
    previous = device.active;
    device.active = device.foreground = handle;
    RaiseLocked(device, handle);
  }
  // The window is raised in any case, but messages go out only on a change, first to the one
  // losing activation.
  if (previous != handle) {
    if (previous != nullptr)
      SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  }
  return previous;
}

HWND GetActiveWindow() {
  Device::Lock lock(D().mutex);
  return D().active;
}

BOOL SetForegroundWindow(HWND handle) {
  // The lowest bit is a request and not part of the handle, so it is split off before any lookup:
  // 0x1235 means window 0x1234 with its foremost owned window wanted. Window handles must
  // therefore have that bit clear.
  const auto bits = reinterpret_cast<ULONG_PTR>(handle);
  const bool foremostOwned = (bits & 1) != 0;
  handle = reinterpret_cast<HWND>(bits & ~static_cast<ULONG_PTR>(1));
  {
    Device::Lock lock(D().mutex);
    Device& device = D();
    if (device.FindLocked(handle) == nullptr)
      return FALSE;
    if (foremostOwned) {
      // Front to back, so the first visible owned window is the foremost. If there is none, the
      // window itself comes forward.
      for (HWND other : device.topLevel) {
        Window* window = device.FindLocked(other);
        if (window != nullptr && window->owner == handle && (window->style & WS_VISIBLE)) {
          handle = other;
          break;
        }
      }
    }
  }
  SetActiveWindow(handle);
  return TRUE;
}

HWND GetForegroundWindow() {
  Device::Lock lock(D().mutex);
  return D().foreground;
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
  Device::Lock lock(D().mutex);
  Window* window = D().FindLocked(handle);
  if (window == nullptr)
    return FALSE;
  // The rectangle and the erase flag aren't used: the window and all its children are marked as a
  // whole.
  InvalidateTreeLocked(D(), window);
  D().QueueLocked(window->thread).wake.notify_all();
  return TRUE;
}

// Paints one window per round: finds the next invalid one under the lock, releases it, sends
// WM_PAINT and searches afresh, as the handler may have changed the tree.
BOOL UpdateWindow(HWND handle) {
  // Bounds the work to 64 paints, so a window that stays invalid after WM_PAINT can't keep the
  // caller here for ever.
  for (int guard = 0; guard < 64; ++guard) {
    HWND invalid = nullptr;
    {
      Device::Lock lock(D().mutex);
      Window* window = D().FindLocked(handle);
      if (window == nullptr)
        return FALSE;
      // A queue, so parents come before their children and the children draw on top. The pointers
      // are valid only under this lock; just the handle leaves the block.
      std::vector<Window*> pending{window};
      while (!pending.empty() && invalid == nullptr) {
        Window* next = pending.front();
        pending.erase(pending.begin());
        // Skips the children too, since nothing below a hidden window shows.
        if ((next->style & WS_VISIBLE) == 0)
          continue;
        // A window with `redraw` off is passed over, but its children are still searched.
        if (next->invalid && next->redraw)
          invalid = next->handle;
        // From back to front, so that among siblings the foremost paints last and ends up on top.
        for (auto it = next->children.rbegin(); it != next->children.rend(); ++it)
          if (Window* child = D().FindLocked(*it))
            pending.push_back(child);
      }
    }
    if (invalid == nullptr)
      return TRUE;
    SendMessageW(invalid, WM_PAINT, 0, 0);
  }
  return TRUE;
}

namespace verbalyn::device {

// To be called on the thread that is ending: it destroys the windows this thread made, then closes
// its queue and lets go of whoever still waits on it.
void EndThread() {
  const auto self = std::this_thread::get_id();
  // Searches from the start after each window, because DestroyWindow changes the table being
  // walked.
  for (;;) {
    HWND next = nullptr;
    {
      Device::Lock lock(D().mutex);
      for (auto& [handle, window] : D().windows) {
        const Window* parent = D().FindLocked(window->parent);
        // Picks only the top of each tree this thread owns; children of its own windows go with
        // their parent. A child inside another thread's window is such a top as well.
        if (window->thread == self && !window->destroying && (parent == nullptr || parent->thread != self)) {
          next = handle;
          break;
        }
      }
    }
    // Stops when a window can't be destroyed, as the same one would be found again in the next
    // round.
    if (next == nullptr || !DestroyWindow(next))
      break;
  }
  Device::Lock lock(D().mutex);
  ThreadQueue& queue = D().CurrentQueueLocked();
  // Set under the same lock that empties the lists below, so no other thread sees an ended queue
  // with calls still in it.
  queue.ended = true;
  // These calls will not run any more. Marking them done and waking their senders keeps those
  // threads from waiting for an answer that can't come.
  for (auto& call : queue.sent) {
    call->done = true;
    if (call->from != nullptr)
      call->from->wake.notify_all();
  }
  queue.sent.clear();
  queue.posted.clear();
}

} // namespace verbalyn::device
