// Target window access over the device's window, edit and clipboard calls.
#include "run/target_window.h"

#include <cstring>
#include <new>

#include "platform/device.h"
#include "resources/module_instance.h"
#include "run/spell_ui.h"

namespace verbalyn {

namespace {

// Lower-cased class name into `name` (capacity units); false when it cannot be read.
bool LowerClassName(HWND window, WCHAR* name, int capacity) {
  if (GetClassNameW(window, name, capacity) <= 0)
    return false;
  _wcslwr(name);
  return true;
}

// Entries must be in lower case: they are compared exactly with a name that LowerClassName has
// already lowered.
constexpr const WCHAR* kEditClasses[] = {
    u"edit",     u"capedit",     u"sbedit",        u"wce_edit",      u"labeledit",
    u"atl:edit", u"atl:capedit", u"atl:labeledit", u"noteeditclass", u"editpopupmenuclass"};
constexpr const WCHAR* kRichEditClasses[] = {u"richedit50w", u"atl:richedit50w", u"hhrichedit",
                                             u"richedit20w", u"atl:richedit20w"};

// Compares whole names, so "edit" does not match "noteeditclass". The `auto&` parameter keeps the
// array's size, which lets one function walk both tables.
bool InTable(const WCHAR* name, auto& table) {
  for (const WCHAR* entry : table)
    if (wcscmp(name, entry) == 0)
      return true;
  return false;
}

} // namespace

HWND GetFocusedWindow() {
  HWND foreground = GetForegroundWindow();
  if (foreground == nullptr || !IsWindow(foreground))
    return nullptr;
  WCHAR name[128];
  // The desktop counts as no target. This name is compared with its letter case, unlike the class
  // tables.
  if (GetClassNameW(foreground, name, 128) > 0 && wcscmp(name, u"DesktopExplorerWindow") == 0)
    return nullptr;
  // A window of our own inside the foreground application lets us ask for that application's
  // focus, as the focus is kept per application.
  HWND probe =
      CreateWindowExW(0, u"static", u"", 0, 0, 0, 1, 1, foreground, nullptr, ModuleInstance(), nullptr);
  // Without the probe the focus cannot be asked for, so the foreground window itself stands in for
  // the focused control.
  if (probe == nullptr)
    return foreground;
  HWND focus = GetFocus();
  // The focus is read before this call, while the probe still exists; the probe must not stay
  // behind in the other application.
  DestroyWindow(probe);
  return focus;
}

// Picks the kind by class first, then adds the selection bit. A password edit with selected text
// gives 0x001 + 0x100 + 0x200 = 0x301, and a rich edit without a selection gives 0x009.
DWORD ClassifyTextWindow(HWND window) {
  WCHAR name[260];
  if (!LowerClassName(window, name, 260))
    return 0;
  DWORD kind = 0;
  if (InTable(name, kEditClasses)) {
    kind = TWK_EDIT;
    if (GetWindowLongW(window, GWL_STYLE) & 0x20)
      kind |= TWK_PASSWORD;
  } else if (wcscmp(name, u"richink") == 0) {
    kind = TWK_INK;
    WCHAR parentName[260];
    // The parent's name only has to contain "inkx". With such a parent the control also takes the
    // edit bit, so the kind becomes 0x007 instead of 0x002.
    if (HWND parent = GetParent(window); parent != nullptr && LowerClassName(parent, parentName, 260) &&
                                         wcsstr(parentName, u"inkx") != nullptr)
      kind = TWK_EDIT | TWK_INK | TWK_INK_HOST;
  } else if (InTable(name, kRichEditClasses)) {
    kind = TWK_EDIT | TWK_RICHEDIT;
  } else {
    return 0;
  }
  int start = 0, end = 0;
  if (GetEditSelection(window, start, end))
    kind |= TWK_SELECTION;
  return kind;
}

bool GetEditSelection(HWND window, int& start, int& end) {
  // Both ends come back packed in one 32-bit answer: 0x00080003 means start 3 and end 8. If all
  // bits are set, both read as 65535, which counts as an empty selection.
  const DWORD selection = static_cast<DWORD>(SendMessageW(window, EM_GETSEL, 0, 0));
  start = LOWORD(selection);
  end = HIWORD(selection);
  return start != end;
}

char* GetTargetText(HWND window, unsigned* length) {
  const LRESULT units = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // Stored before the early returns, so the caller has the length even when the answer is null.
  if (length != nullptr)
    *length = static_cast<unsigned>(units);
  if (units <= 0)
    return nullptr;
  const auto count = static_cast<std::size_t>(units);
  WCHAR* wide = new (std::nothrow) WCHAR[count + 2];
  char* narrow = new (std::nothrow) char[count + 2](); // zeroed: callers look up to `length`
  // Either allocation may have failed alone. Deleting a null pointer does nothing, so both are
  // released without asking which one it was.
  if (wide == nullptr || narrow == nullptr) {
    delete[] wide;
    delete[] narrow;
    return nullptr;
  }
  // A control that claims a length but writes nothing then gives an empty text, as the loop stops
  // at this 0.
  wide[0] = 0;
  const LRESULT got = SendMessageW(window, WM_GETTEXT, count + 1, reinterpret_cast<LPARAM>(wide));
  // A control that hands back less than it announced ends the text there.
  const std::size_t read = got < 0 ? 0 : std::min(count, static_cast<std::size_t>(got));
  const bool rich = (ClassifyTextWindow(window) & TWK_RICHEDIT) != 0;
  std::size_t out = 0;
  for (std::size_t i = 0; i < read; ++i) {
    // Dropped CRs make the result shorter than the stored length: "a", CR, LF, "b" announces 4
    // units but leaves 3 characters. The rest of the buffer stays zero.
    if (rich && wide[i] == 0x000D)
      continue;
    // Only the low byte survives: U+0141 becomes 0x41, "A", and U+0100 becomes 0 and ends the
    // text.
    const char byte = static_cast<char>(wide[i] & 0xFF);
    if (byte == 0)
      break;
    narrow[out++] = byte;
  }
  narrow[out] = 0;
  delete[] wide;
  return narrow;
}

bool IsInkWindow(HWND window) {
  WCHAR name[40];
  if (GetClassNameW(window, name, 40) <= 0)
    return false;
  return _wcsicmp(name, u"inkx") == 0 || _wcsicmp(name, u"richink") == 0;
}

char* GetSelectionViaClipboard(HWND window) {
  // SendMessageW returns only after the control has handled the copy, so the clipboard is opened
  // after that and not while the control may need it.
  SendMessageW(window, WM_COPY, 0, 0);
  if (!OpenClipboard(window))
    return nullptr;
  const auto* wide = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  if (wide == nullptr) {
    CloseClipboard();
    return nullptr;
  }
  const std::size_t units = wcslen(wide);
  // Room for each unit and the terminator; leaving out CRs can only shorten the text.
  char* narrow = new (std::nothrow) char[units + 1];
  if (narrow != nullptr) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < units; ++i)
      if (wide[i] != 0x000D)
        narrow[out++] = static_cast<char>(wide[i] & 0xFF);
    narrow[out] = 0;
  }
  // The clipboard owns the text behind `wide`, so the copy is finished before closing. This line
  // is also reached when the allocation failed, so the clipboard does not stay open.
  CloseClipboard();
  return narrow;
}

} // namespace verbalyn

extern "C" BOOL SpellUI_InsertText(HWND window, LPCWSTR text, BOOL) {
  if (text == nullptr)
    return TRUE;
  const std::size_t units = wcslen(text);
  // LPTR fills the block with zeros, and these supply the terminator that the copy below leaves
  // out.
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, (units + 2) * sizeof(WCHAR)));
  if (block == nullptr)
    return TRUE;
  std::memcpy(block, text, units * sizeof(WCHAR));
  if (!OpenClipboard(nullptr)) {
    LocalFree(block);
    return TRUE;
  }
  EmptyClipboard();
  // Once accepted, the block belongs to the clipboard and must not be freed here; only a refused
  // block is still ours.
  const bool accepted = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  if (!accepted) {
    LocalFree(block);
    return TRUE;
  }
  // The target learns of the new clipboard content through its messages: let them run first.
  Sleep(100);
  MSG message;
  // The null window takes messages for all windows of the calling thread, so the caller's own
  // window procedures can run before the paste.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  SendMessageW(window, WM_PASTE, 0, 0);
  return TRUE;
}
