// The up-down spinner. Attached to the list box before it (the automatic buddy), it turns that
// list with Left and Right, wrapping round when its style says so.
#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {
namespace {

// Turns arrow keys into selection steps in another window, its buddy, and keeps a range and
// position for callers to set and read. WM_CREATE stores the state and, with UDS_AUTOBUDDY,
// attaches the window before it in z-order, so the list has to exist before the spinner.
// UDM_SETBUDDY goes through the same Attach later. Stepping uses neither range nor position:
// StepListBoxSelection does the moving.
class UpDownState final : public WindowExtra {
public:
  HWND buddy = nullptr;
  int low = 0;
  int high = 100;
  int position = 0;
};

UpDownState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  Window* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<UpDownState*>(record->extra.get()) : nullptr;
}

// Any window is recorded as the buddy, but only a list box, told by its class name, is given the
// spinner in return.
void Attach(HWND window, UpDownState& s, HWND buddy) {
  s.buddy = buddy;
  WCHAR name[32];
  if (buddy != nullptr && GetClassNameW(buddy, name, 32) > 0 && EqualsIgnoreCase(name, kListBoxClassName))
    AttachSpinnerToListBox(buddy, window);
}

LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto state = std::make_unique<UpDownState>();
    // Taken before the move empties the pointer. The object stays put under its new owner, or in
    // this branch's own variable when no record is found.
    UpDownState* s = state.get();
    {
      // The inner block ends the lock before the window calls below; the mutex is not recursive,
      // so it must not be held where it may be taken again.
      Device::Lock lock(Device::Get().mutex);
      if (Window* record = Device::Get().FindLocked(window))
        record->extra = std::move(state);
    }
    if (GetWindowLongW(window, GWL_STYLE) & UDS_AUTOBUDDY)
      Attach(window, *s, GetWindow(window, GW_HWNDPREV));
    return 0;
  }
  UpDownState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
  case UDM_SETBUDDY: {
    // A null buddy re-attaches the one it has: after its list moved, the spinner stays with it.
    HWND previous = s->buddy;
    Attach(window, *s, wParam != 0 ? reinterpret_cast<HWND>(wParam) : s->buddy);
    return reinterpret_cast<LRESULT>(previous);
  }
  case WM_GETDLGCODE:
    return DLGC_STATIC; // the spinner is turned through its list, never focused itself
  case UDM_GETBUDDY:
    return reinterpret_cast<LRESULT>(s->buddy);
  case UDM_SETRANGE:
    // The upper bound travels in the low word and the lower bound in the high word. The SHORT cast
    // keeps the sign: 0xFFFF0009 gives high 9 and low -1.
    s->high = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    s->low = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
    return 0;
  case UDM_GETRANGE:
    return MAKELRESULT(static_cast<WORD>(s->high), static_cast<WORD>(s->low));
  case UDM_SETPOS: {
    const int previous = s->position;
    s->position = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    return previous;
  }
  case UDM_GETPOS:
    return s->position;
  case WM_KEYDOWN:
    // Without a buddy the key is swallowed, not passed on.
    if ((wParam == VK_LEFT || wParam == VK_RIGHT) && s->buddy != nullptr)
      StepListBoxSelection(s->buddy, wParam == VK_LEFT ? -1 : 1,
                           (GetWindowLongW(window, GWL_STYLE) & UDS_WRAP) != 0);
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    EndPaint(window, &paint);
    return 0;
  }
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

} // namespace

void RegisterUpDownClass(Device& device) {
  AddBuiltInClass(device, kUpDownClassName, UpDownProcedure, LTGRAY_BRUSH);
}

} // namespace verbalyn::device
