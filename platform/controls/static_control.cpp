// The static control: a label (left, centred or right, broken at words) or an icon.
#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {
namespace {

// Draws a grey box or a text from the window's style and caption, and takes no input of its own.
// WM_CREATE hangs a StaticState on the window record, and each later message finds it again
// through StateOf; without one, messages fall through to DefWindowProcW. WM_SETFONT stores the
// font that WM_PAINT hands to Paint.
class StaticState final : public WindowExtra {
public:
  // Null makes Paint use the stock system font. The control only borrows the handle and does not
  // delete it.
  HFONT font = nullptr;
};

// The lock ends on return, so the pointer is good only while the window keeps its extra.
StaticState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  Window* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<StaticState*>(record->extra.get()) : nullptr;
}

void Paint(HWND window, StaticState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_STATIC));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  // The type is a number under the mask, not a set of flags: SS_ICON is 3, which has the bits of
  // both SS_CENTER (1) and SS_RIGHT (2).
  if ((style & SS_TYPEMASK) == SS_ICON) {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 0, 0, std::min<LONG>(client.right, 16), std::min<LONG>(client.bottom, 16));
    SelectObject(dc, oldBrush);
  } else {
    HGDIOBJ oldFont =
        SelectObject(dc, s.font != nullptr ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
    // Room for 519 units and the NUL; a longer caption is cut.
    WCHAR text[520];
    GetWindowTextW(window, text, 520);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    UINT format = DT_WORDBREAK | DT_NOPREFIX;
    if ((style & SS_TYPEMASK) == SS_CENTER)
      format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
      format |= DT_RIGHT;
    DrawTextW(dc, text, -1, &client, format);
    SelectObject(dc, oldFont);
  }
  EndPaint(window, &paint);
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Device::Lock lock(Device::Get().mutex);
    if (Window* record = Device::Get().FindLocked(window))
      record->extra = std::make_unique<StaticState>();
    return 0;
  }
  StaticState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
  case WM_SETFONT:
    s->font = reinterpret_cast<HFONT>(wParam);
    if (lParam)
      InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(s->font);
  case WM_GETDLGCODE:
    return DLGC_STATIC;
  case WM_PAINT:
    Paint(window, *s);
    return 0;
  // Claims the erasing as done, since Paint fills the whole client area itself.
  case WM_ERASEBKGND:
    return 1;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

} // namespace

void RegisterStaticClass(Device& device) {
  AddBuiltInClass(device, kStaticClassName, StaticProcedure, WHITE_BRUSH);
}

} // namespace verbalyn::device
