// The button: push button, check box and owner-drawn button (drawn by its parent through
// WM_DRAWITEM). A click notifies the parent with BN_CLICKED.
#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {
namespace {

// Keeps a button's check mark, pressed look, focus and font in a state object hung on the window's
// device record, and answers the messages that read or change them. ButtonProcedure creates the
// state at WM_CREATE; later messages look it up again through StateOf, and those that find none go
// to DefWindowProcW. A change of check, press or focus invalidates the window, so the new look
// appears with the next WM_PAINT. The parent hears of a press through Click, and Paint asks it for
// the picture of an owner-drawn button.
class ButtonState final : public WindowExtra {
public:
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  HFONT font = nullptr;
};

// Null when the device does not know the window, when WM_CREATE has not yet set the state, or when
// the record carries another kind of extra.
ButtonState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  Window* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<ButtonState*>(record->extra.get()) : nullptr;
}

DWORD TypeOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK; }
bool IsCheckBox(DWORD type) { return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX; }

void Click(HWND window, ButtonState& s) {
  if (!IsWindowEnabled(window))
    return;
  // Only the auto check box flips its own mark; a BS_CHECKBOX changes when somebody sends
  // BM_SETCHECK. The flip comes before the notice, so a parent that asks BM_GETCHECK while
  // handling BN_CLICKED reads the new value.
  if (TypeOf(window) == BS_AUTOCHECKBOX) {
    s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateRect(window, nullptr, TRUE);
  }
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
               reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window, ButtonState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const DWORD type = TypeOf(window);
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (s.focused ? ODS_FOCUS : 0) | (s.pushed ? ODS_SELECTED : 0) |
                     (s.check == BST_CHECKED ? ODS_CHECKED : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    // SendMessageW returns after the parent has handled the message, so `item` can live on the
    // stack. The drawing must be over before EndPaint gives up the dc.
    SendMessageW(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                 reinterpret_cast<LPARAM>(&item));
    EndPaint(window, &paint);
    return;
  }
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont =
      SelectObject(dc, s.font != nullptr ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  WCHAR text[260];
  GetWindowTextW(window, text, 260);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(window) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  if (IsCheckBox(type)) {
    // The box is 10 pixels high, or less in a lower window. In a client area 16 high, top is (16 -
    // 10) / 2 = 3, the box covers rows 3 to 12, and the label starts at x = 14.
    const int box = std::min<int>(10, client.bottom);
    const int top = (client.bottom - box) / 2;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(s.check == BST_CHECKED ? BLACK_BRUSH : WHITE_BRUSH));
    Rectangle(dc, 1, top, 1 + box, top + box);
    SelectObject(dc, oldBrush);
    RECT label{box + 4, 0, client.right, client.bottom};
    DrawTextW(dc, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(s.pushed ? LTGRAY_BRUSH : WHITE_BRUSH));
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    DrawTextW(dc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  // Drawn last, since the frame of a push button would otherwise cover the bottom row.
  if (s.focused) {
    RECT line{0, client.bottom - 1, client.right, client.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Device::Lock lock(Device::Get().mutex);
    if (Window* record = Device::Get().FindLocked(window))
      record->extra = std::make_unique<ButtonState>();
    return 0;
  }
  ButtonState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
  case BM_GETCHECK:
    return static_cast<LRESULT>(s->check);
  case BM_SETCHECK:
    s->check = wParam;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case BM_GETSTATE:
    return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
  case BM_SETSTATE:
    s->pushed = wParam != 0;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case BM_CLICK:
    Click(window, *s);
    return 0;
  case WM_KEYDOWN:
    // Space clicks every type of button, while Return, Left and Right click check boxes only.
    // Other keys end here without effect.
    if (wParam == VK_SPACE ||
        (IsCheckBox(TypeOf(window)) && (wParam == VK_RETURN || wParam == VK_LEFT || wParam == VK_RIGHT)))
      Click(window, *s);
    return 0;
  case WM_GETDLGCODE:
    // A check box keeps the Action key to tick itself; on any other button it stays the dialog's.
    // Up and Down stay the dialog's, so that the focus can leave the box.
    return DLGC_BUTTON | (IsCheckBox(TypeOf(window)) && wParam == VK_RETURN ? DLGC_WANTALLKEYS : 0);
  // DefWindowProcW handles the text itself; Paint reads it back with GetWindowTextW.
  case WM_SETTEXT:
    InvalidateRect(window, nullptr, TRUE);
    return DefWindowProcW(window, message, wParam, lParam);
  case WM_SETFONT:
    s->font = reinterpret_cast<HFONT>(wParam);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(s->font);
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    s->focused = message == WM_SETFOCUS;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_PAINT:
    Paint(window, *s);
    return 0;
  case WM_ERASEBKGND:
    return 1;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

} // namespace

void RegisterButtonClass(Device& device) {
  AddBuiltInClass(device, kButtonClassName, ButtonProcedure, WHITE_BRUSH);
}

} // namespace verbalyn::device
