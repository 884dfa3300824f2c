// Dialogs from templates: the dialog window, its controls placed in dialog units of the
// template's font, the modal loop that EndDialog ends, and keyboard navigation between controls.
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/modal_loop.h"
#include "platform/window_api.h"

using verbalyn::device::Device;

namespace {

// Per-dialog data kept in the window record's extra slot, where StateOf finds it again. It owns
// the font that the controls are also given by handle, so the font must last as long as the
// dialog.
class DialogState final : public verbalyn::device::WindowExtra {
public:
  ~DialogState() override {
    if (font != nullptr)
      DeleteObject(font);
  }
  // Set by EndDialog and tested by the modal loop, so a dialog may already be ended while it
  // handles WM_INITDIALOG.
  bool ended = false;
  INT_PTR result = 0;
  HFONT font = nullptr;
  // The defaults stand only until DialogBoxIndirectParamW stores the measured metrics.
  // MapDialogRect then scales by the same numbers the controls were placed with.
  int unitX = 6; // average character width of the dialog's font
  int unitY = 12;
  // The control that had the focus when the dialog was deactivated. It can be destroyed meanwhile,
  // so it is checked with IsWindow before use.
  HWND lastFocus = nullptr;
};

// Null for an unknown window and for one whose extra data is of another type. The lock is released
// on return, so the pointer may be used only while the window exists.
DialogState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  auto* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<DialogState*>(record->extra.get()) : nullptr;
}

// Asks the control itself through WM_GETDLGCODE, so labels are passed over by their answer and not
// by their class name.
bool Navigable(HWND control) {
  if (!IsWindowVisible(control) || !IsWindowEnabled(control))
    return false;
  return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0;
}

HWND FirstControl(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (Navigable(child))
      return child;
  return nullptr;
}

// The program's procedure goes first and a zero answer falls through to DefDlgProcW. A nonzero
// answer only means "handled": the message's real result is read from DWL_MSGRESULT, except for
// WM_INITDIALOG, whose own answer decides the focus. Until DWL_DLGPROC is set, during window
// creation, the default handling does everything.
LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
  if (procedure != nullptr) {
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    if (handled != 0)
      return message == WM_INITDIALOG ? handled : GetWindowLongW(dialog, DWL_MSGRESULT);
  }
  return DefDlgProcW(dialog, message, wParam, lParam);
}

} // namespace

namespace verbalyn::device {
// DialogBoxIndirectParamW creates its window by this class name, so the class must be registered
// before the first dialog.
void RegisterDialogClass(Device& device) { AddBuiltInClass(device, u"Dialog", DialogProcedure, WHITE_BRUSH); }
} // namespace verbalyn::device

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CLOSE:
    // Closing is turned into a Cancel command, so the program's procedure decides whether the
    // dialog ends. Nothing is destroyed here.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), 0), 0);
    return 0;
  case WM_ACTIVATE: {
    DialogState* s = StateOf(dialog);
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (s != nullptr && focus != nullptr && IsChild(dialog, focus))
        s->lastFocus = focus;
      return 0;
    }
    HWND focus = GetFocus();
    // A focus already inside the dialog is left alone. Otherwise it returns to the remembered
    // control, then to the first navigable one, then to the dialog itself.
    if (focus == nullptr || (focus != dialog && !IsChild(dialog, focus))) {
      HWND again = s != nullptr && s->lastFocus != nullptr && IsWindow(s->lastFocus) ? s->lastFocus
                                                                                     : FirstControl(dialog);
      SetFocus(again != nullptr ? again : dialog);
    }
    return 0;
  }
  case WM_GETFONT: {
    DialogState* s = StateOf(dialog);
    return s != nullptr ? reinterpret_cast<LRESULT>(s->font) : 0;
  }
  default:
    return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE module, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM param) {
  if (dialogTemplate == nullptr || procedure == nullptr)
    return -1;
  // Dialog units come from the template's font: a quarter of its character width across, an
  // eighth of its height down.
  LOGFONTW logical{};
  // Points to pixels at 96 dots per inch: 9 points give 9 * 96 / 72 = 12, passed as -12 because a
  // negative height asks for character height, not cell height. A point size of 0 counts as 9.
  logical.lfHeight =
      -static_cast<LONG>((dialogTemplate->pointSize != 0 ? dialogTemplate->pointSize : 9) * 96 / 72);
  logical.lfWeight = 400;
  if (dialogTemplate->fontFace != nullptr)
    verbalyn::device::CopyText(dialogTemplate->fontFace, logical.lfFaceName, 32);
  HFONT font = CreateFontIndirectW(&logical);
  const auto metrics = verbalyn::device::MetricsOf(font);
  // Multiplying before dividing keeps the fraction until the end: 7 units at width 6 give 42 / 4 =
  // 10 pixels, where dividing first would give 6.
  auto px = [&](int units) { return units * metrics.width / 4; };
  auto py = [&](int units) { return units * metrics.height / 8; };

  // WS_VISIBLE is masked out so the dialog stays hidden until its controls exist and WM_INITDIALOG
  // has run; ShowWindow follows below.
  HWND dialog = CreateWindowExW(dialogTemplate->exStyle, u"Dialog", dialogTemplate->caption,
                                WS_POPUP | (dialogTemplate->style & ~WS_VISIBLE), px(dialogTemplate->x),
                                py(dialogTemplate->y), px(dialogTemplate->cx), py(dialogTemplate->cy), owner,
                                nullptr, module, nullptr);
  if (dialog == nullptr) {
    // No DialogState owns the font yet, so it has to be deleted by hand on this path.
    DeleteObject(font);
    return -1;
  }
  auto state = std::make_unique<DialogState>();
  state->font = font;
  state->unitX = metrics.width;
  state->unitY = metrics.height;
  DialogState* s = state.get();
  {
    Device::Lock lock(Device::Get().mutex);
    Device::Get().FindLocked(dialog)->extra = std::move(state);
  }
  // From here on messages reach the program's procedure, so anything sent to the dialog while its
  // controls are being created arrives before WM_INITDIALOG.
  SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  for (const DialogItemTemplate& item : dialogTemplate->items) {
    HWND control =
        CreateWindowExW(item.exStyle, item.className, item.text, WS_CHILD | WS_VISIBLE | item.style,
                        px(item.x), py(item.y), px(item.cx), py(item.cy), dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), module, nullptr);
    // A control that could not be created is skipped and the dialog opens without it.
    if (control != nullptr)
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  const HWND first = FirstControl(dialog);
  // Read before WM_INITDIALOG can move the focus, so that the end of this function can give it
  // back.
  const HWND previousFocus = GetFocus();
  // A nonzero answer asks for the default focus; zero means the procedure has placed the focus
  // itself.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0 && first != nullptr)
    SetFocus(first);
  // The procedure may have destroyed the dialog. Its state must not be touched after that, so this
  // check precedes every use of s.
  if (!IsWindow(dialog))
    return -1;
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  if (HWND focus = GetFocus(); focus == nullptr || (focus != dialog && !IsChild(dialog, focus)))
    SetFocus(first != nullptr ? first : dialog);
  // Remembered so that an owner which was disabled beforehand is not enabled when this dialog
  // closes.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled)
    EnableWindow(owner, FALSE);

  verbalyn::device::ModalElement element;
  element.kind = verbalyn::device::ModalElement::Kind::Dialog;
  element.window = dialog;
  element.id = dialogTemplate->resourceId;
  element.text = dialogTemplate->caption != nullptr ? dialogTemplate->caption : u"";
  if (!s->ended)
    Device::Get().ModalOpened(element);
  // A WM_QUIT that comes meanwhile ends the dialog as Cancel would, and goes on to the loop outside.
  verbalyn::device::RunModalLoop([&] { return !IsWindow(dialog) || s->ended; },
                                 [&](MSG& msg) { return IsDialogMessageW(dialog, &msg) != 0; });
  // The window is tested before s is read, since the state belongs to the window. A loop left
  // without EndDialog answers IDCANCEL.
  const INT_PTR result = IsWindow(dialog) && s->ended ? s->result : IDCANCEL;
  if (ownerWasEnabled && IsWindow(owner))
    EnableWindow(owner, TRUE);
  // Comes after the result has been read and the owner enabled, so the owner can take input when
  // it is brought to the front.
  DestroyWindow(dialog);
  if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner))
    SetForegroundWindow(owner);
  // Last, because bringing the owner forward may itself move the focus.
  if (previousFocus != nullptr && IsWindow(previousFocus) && IsWindowVisible(previousFocus))
    SetFocus(previousFocus);
  return result;
}

// Only marks, hides and wakes: the window is destroyed by DialogBoxIndirectParamW once its loop
// ends, so the calling procedure can go on using its controls. A second call replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* s = StateOf(dialog);
  if (s == nullptr)
    return FALSE;
  s->ended = true;
  s->result = result;
  ShowWindow(dialog, SW_HIDE);
  PostMessageW(dialog, WM_NULL, 0, 0); // wakes the modal loop
  return TRUE;
}

// Walks the children in window order and wraps at both ends. The given control is listed even when
// it is not navigable, so that the search has a place to start from.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> order;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (Navigable(child) || child == control)
      order.push_back(child);
  if (order.empty())
    return nullptr;
  auto at = std::find(order.begin(), order.end(), control);
  const std::size_t n = order.size();
  // A control that is not in the list starts one step outside it: with 4 entries, forward starts
  // at 3 and tries (3 + 1) % 4 = 0, backward starts at 0 and tries (0 + 4 - 1) % 4 = 3.
  std::size_t index =
      at == order.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(at - order.begin());
  // The step equal to n comes back to the start, so a lone navigable control is its own neighbour.
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = previous ? (index + n - step % n) % n : (index + step) % n;
    if (Navigable(order[i]))
      return order[i];
  }
  return nullptr;
}

// FALSE only for messages that are not for this dialog. The others are dispatched here or consumed
// as keys, so a caller must not dispatch them again after TRUE.
BOOL IsDialogMessageW(HWND dialog, MSG* message) {
  if (message == nullptr || message->hwnd == nullptr ||
      (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
    return FALSE;
  if (message->message == WM_KEYDOWN) {
    const LRESULT code =
        SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
    switch (message->wParam) {
    case VK_UP:
    case VK_DOWN:
    case VK_TAB:
      // The control can keep the arrows or Tab by its dialog code. Up goes backward, Down and Tab
      // forward, and the key is consumed even when there is nowhere to go.
      if (message->wParam == VK_TAB ? (code & DLGC_WANTTAB) == 0
                                    : (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) == 0) {
        HWND next = GetNextDlgTabItem(dialog, GetFocus(), message->wParam == VK_UP);
        if (next != nullptr)
          SetFocus(next);
        return TRUE;
      }
      break;
    case VK_RETURN:
      if ((code & DLGC_WANTALLKEYS) == 0) {
        // Sent as IDOK whichever control has the focus, with no control handle in lParam.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), BN_CLICKED), 0);
        return TRUE;
      }
      break;
    default:
      break;
    }
  }
  TranslateMessage(message);
  DispatchMessageW(message);
  return TRUE;
}

// A missing control gives 0, which a caller cannot tell from a control that answers 0.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity) {
  // Emptied first, so a missing control leaves an empty string and not the buffer's old contents.
  if (text != nullptr && capacity > 0)
    text[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(GetWindowTextW(control, text, capacity)) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr)
    return FALSE;
  // The control's answer is ignored: TRUE means only that the control exists.
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* s = StateOf(dialog);
  if (s == nullptr || rect == nullptr)
    return FALSE;
  // Converts in place with the rounding used for the controls: at units 6 and 12, a right edge of
  // 40 becomes 60 and a bottom of 14 becomes 21.
  rect->left = rect->left * s->unitX / 4;
  rect->right = rect->right * s->unitX / 4;
  rect->top = rect->top * s->unitY / 8;
  rect->bottom = rect->bottom * s->unitY / 8;
  return TRUE;
}
