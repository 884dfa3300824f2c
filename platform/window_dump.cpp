// The window tree dump.
#include "platform/window_dump.h"

#include <vector>

#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/window_api.h"
#include "support/hex_digits.h"
#include "support/utf_codec.h"

namespace verbalyn::device {
namespace {

// The text as UTF-8 for a quoted field: line breaks, tabs, quotes and other control characters
// escaped.
std::string Utf8(std::u16string_view text) {
  std::string out;
  // The loop has no step of its own: it moves on by the count DecodeUtf16 returns, so a surrogate
  // pair is taken as one character.
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    i += support::DecodeUtf16(text, i, c);
    if (c == u'\r')
      out += "\\r";
    else if (c == u'\n')
      out += "\\n";
    else if (c == u'\t')
      out += "\\t";
    else if (c == u'"' || c == u'\\')
      out += std::string("\\") + static_cast<char>(c);
    else if (c < 0x20) {
      // Line break and tab are handled above; the other controls get two digits, so U+001F becomes
      // \x1F. The low digit is passed unmasked and relies on UpperHexDigit using just the low four
      // bits.
      out += "\\x";
      out += support::UpperHexDigit(c >> 4);
      out += support::UpperHexDigit(c);
    } else
      support::AppendUtf8(c, out);
  }
  return out;
}

// Picks the windows that DumpOne may ask for a selection. Case is ignored because window class
// names are case-insensitive.
bool IsEditClass(std::u16string_view name) {
  for (const char16_t* edit : kEditClassNames)
    if (EqualsIgnoreCase(name, edit))
      return true;
  for (const char16_t* rich : kRichEditClassNames)
    if (EqualsIgnoreCase(name, rich))
      return true;
  return EqualsIgnoreCase(name, kInkClassName);
}

void DumpOne(HWND window, int depth, std::string& out) {
  WCHAR name[128];
  // A handle that no longer names a window fails here, before anything is written, so it leaves no
  // partial line and its children are skipped too.
  if (GetClassNameW(window, name, 128) == 0)
    return;
  const int length = GetWindowTextLengthW(window);
  // One unit more than the length leaves room for the terminating null: "Hello" needs 6, and the
  // resize below cuts it back to 5.
  std::u16string text(static_cast<std::size_t>(std::max(0, length)) + 1, u'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, length)));
  out.append(static_cast<std::size_t>(depth * 2), ' ');
  out += Utf8(name);
  out += " id=" + std::to_string(GetDlgCtrlID(window));
  out += " \"" + Utf8(text) + "\"";
  if (IsEditClass(name)) {
    DWORD start = 0, end = 0;
    // The pointers give full 32-bit positions; the message's return value has only 16 bits for
    // each.
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    out += " sel=" + std::to_string(start) + "," + std::to_string(end);
  } else if (EqualsIgnoreCase(name, kListBoxClassName)) {
    // An error count of -1 is printed as it is and the loop below doesn't run. A current item of
    // -1 means no selection.
    const LRESULT count = SendMessageW(window, LB_GETCOUNT, 0, 0);
    out += " items=" + std::to_string(count);
    out += " current=" + std::to_string(SendMessageW(window, LB_GETCURSEL, 0, 0));
    out += " [";
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      std::u16string item(static_cast<std::size_t>(std::max<LRESULT>(0, length)) + 1, u'\0');
      // LB_GETTEXT takes no buffer size, so the buffer has to be sized from LB_GETTEXTLEN first.
      SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
      out += (i > 0 ? " \"" : "\"") + Utf8(item) + "\"";
    }
    out += "]";
  } else if (EqualsIgnoreCase(name, kButtonClassName)) {
    // Button types are values, not separate flags, so they are masked and compared whole.
    const auto type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
      out += SendMessageW(window, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED) ? " checked"
                                                                                          : " unchecked";
  }
  if (!IsWindowVisible(window))
    out += " hidden";
  if (GetFocus() == window)
    out += " focus";
  out += "\n";
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    DumpOne(child, depth + 1, out);
}

} // namespace

std::string DumpWindowTree(HWND root) {
  std::string out;
  if (root != nullptr) {
    DumpOne(root, 0, out);
    return out;
  }
  std::vector<HWND> topLevel;
  {
    // The lock covers only the copy. DumpOne sends messages to window procedures, which must not
    // run while this mutex is held.
    Device::Lock lock(Device::Get().mutex);
    topLevel = Device::Get().topLevel;
  }
  for (HWND window : topLevel)
    DumpOne(window, 0, out);
  return out;
}

} // namespace verbalyn::device
