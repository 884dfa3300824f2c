// The list box: items with their data, kept sorted with letter case ignored when asked, one
// current selection, prefix and exact searches that start after a given item and wrap round.
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {
namespace {

// Keeps text items with one data value each, the selected index and the first visible row, and
// serves the LB_ messages on them. ListBoxProcedure creates the state at WM_CREATE and looks it up
// again for later messages. Inserting and deleting move the selected index along with its item,
// and selecting an item calls ShowCurrent to scroll it into view. Keys go through
// StepListBoxSelection, the one path that notifies the parent; LB_SETCURSEL and LB_SELECTSTRING
// change the selection silently.
struct Item {
  std::u16string text;
  LPARAM data = 0;
};

class ListBoxState final : public WindowExtra {
public:
  std::vector<Item> items;
  // An index into `items`, or -1 when nothing is selected.
  int current = -1;
  int top = 0;
  HFONT font = nullptr;
  // Set by AttachSpinnerToListBox. The spinner may be destroyed before the list, so the handle is
  // tested with IsWindow before use.
  HWND spinner = nullptr;
  bool focused = false;
};

ListBoxState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  Window* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<ListBoxState*>(record->extra.get()) : nullptr;
}

int Count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }

int VisibleLines(HWND window, const ListBoxState& s) {
  RECT client;
  GetClientRect(window, &client);
  // Never less than 1: with 0 lines ShowCurrent would set `top` to the row after the selected one.
  return std::max(1, static_cast<int>(client.bottom) / MetricsOf(s.font).height);
}

void ShowCurrent(HWND window, ListBoxState& s) {
  if (s.current < 0)
    return;
  const int lines = VisibleLines(window, s);
  // Scrolls no further than needed. With 4 visible lines, top 0 and item 6 selected, top becomes 6
  // - 4 + 1 = 3, and rows 3 to 6 show.
  if (s.current < s.top)
    s.top = s.current;
  else if (s.current >= s.top + lines)
    s.top = s.current - lines + 1;
}

// Searches from the item after `start` to the end, then from the first item up to `start`.
int Find(const ListBoxState& s, WPARAM start, std::u16string_view text, bool exact) {
  const int n = Count(s);
  if (n == 0)
    return static_cast<int>(LB_ERR);
  int from = static_cast<int>(static_cast<INT_PTR>(start));
  // A start of -1, or one outside the list, makes the search begin at item 0.
  if (from < -1 || from >= n)
    from = -1;
  // Counting from 1 to n tests the start item last. With 4 items and start 2 the order is 3, 0, 1,
  // 2, so a repeated search moves on to the next match and comes back to the same item only if no
  // other fits.
  for (int k = 1; k <= n; ++k) {
    const int i = (from + k) % n;
    const std::u16string& item = s.items[static_cast<std::size_t>(i)].text;
    const bool hit = exact ? EqualsIgnoreCase(item, text)
                           : item.size() >= text.size() &&
                                 EqualsIgnoreCase(std::u16string_view(item).substr(0, text.size()), text);
    if (hit)
      return i;
  }
  return static_cast<int>(LB_ERR);
}

void NotifySelChange(HWND window) {
  if ((GetWindowLongW(window, GWL_STYLE) & LBS_NOTIFY) == 0)
    return;
  SendMessageW(GetParent(window), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window, ListBoxState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont =
      SelectObject(dc, s.font != nullptr ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  const int height = MetricsOf(s.font).height;
  // A list of whole rows shows no half row at its foot; the first row is shown in any case.
  const bool wholeRows = (GetWindowLongW(window, GWL_STYLE) & LBS_NOINTEGRALHEIGHT) == 0;
  // `last` is the lowest y at which a row may begin. In a window 50 high with rows of 12, whole
  // rows give 38, so rows start at 0, 12, 24 and 36; with LBS_NOINTEGRALHEIGHT it is 49, and a cut
  // row at 48 is added.
  const int last = wholeRows ? client.bottom - height : client.bottom - 1;
  for (int i = s.top, y = 0; i < Count(s) && (y <= last || i == s.top); ++i, y += height) {
    const bool selected = i == s.current;
    RECT row{0, y, client.right, y + height};
    if (selected)
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    row.left += 2;
    const auto& text = s.items[static_cast<std::size_t>(i)].text;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &row,
              DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Device::Lock lock(Device::Get().mutex);
    if (Window* record = Device::Get().FindLocked(window))
      record->extra = std::make_unique<ListBoxState>();
    return 0;
  }
  ListBoxState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  const bool sorted = (GetWindowLongW(window, GWL_STYLE) & LBS_SORT) != 0;
  const int n = Count(*s);
  // Read ahead for all messages, but `index` and `valid` mean something only where wParam is an
  // item index. For the searches it is the start item, and for WM_KEYDOWN a key.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  const bool valid = index >= 0 && index < n;
  auto text = [&] {
    return lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
  };
  switch (message) {
  case LB_ADDSTRING:
  case LB_INSERTSTRING: {
    Item item{text(), 0};
    int at = n;
    if (message == LB_ADDSTRING && sorted) {
      // The new item goes after those that compare equal: "B" added to "a", "b", "c" lands at 2.
      // The search relies on the items already being in this order, which LB_INSERTSTRING does not
      // look after.
      auto it = std::upper_bound(s->items.begin(), s->items.end(), item, [](const Item& a, const Item& b) {
        return CompareIgnoreCase(a.text, b.text) < 0;
      });
      at = static_cast<int>(it - s->items.begin());
    } else if (message == LB_INSERTSTRING && index >= 0) {
      // An index equal to n appends, and so does a negative one, which leaves `at` at n.
      if (index > n)
        return LB_ERR;
      at = index;
    }
    s->items.insert(s->items.begin() + at, std::move(item));
    // Keeps the selection on the same item: inserting at 1 while item 1 is selected makes it 2.
    // With no selection `current` is -1, below any `at`, and stays so.
    if (s->current >= at)
      ++s->current;
    InvalidateRect(window, nullptr, TRUE);
    return at;
  }
  case LB_DELETESTRING:
    if (!valid)
      return LB_ERR;
    s->items.erase(s->items.begin() + index);
    // Deleting the selected item leaves no selection; deleting one before it moves the index down
    // by one.
    if (s->current == index)
      s->current = -1;
    else if (s->current > index)
      --s->current;
    InvalidateRect(window, nullptr, TRUE);
    return Count(*s);
  case LB_RESETCONTENT:
    s->items.clear();
    s->current = -1;
    s->top = 0;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case LB_GETCOUNT:
    return n;
  case LB_GETCURSEL:
    return s->current >= 0 ? s->current : LB_ERR;
  case LB_SETCURSEL:
    InvalidateRect(window, nullptr, TRUE);
    // An index of -1 is the way to clear the selection. The answer is LB_ERR then too, although
    // the clearing took place.
    if (!valid) {
      s->current = -1;
      return LB_ERR;
    }
    s->current = index;
    ShowCurrent(window, *s);
    return index;
  case LB_GETTEXT: {
    if (!valid || lParam == 0)
      return LB_ERR;
    const auto& item = s->items[static_cast<std::size_t>(index)].text;
    // The message carries no buffer size. The caller must provide room for LB_GETTEXTLEN
    // characters and the closing zero.
    auto* out = reinterpret_cast<LPWSTR>(lParam);
    std::copy(item.begin(), item.end(), out);
    out[item.size()] = 0;
    return static_cast<LRESULT>(item.size());
  }
  case LB_GETTEXTLEN:
    return valid ? static_cast<LRESULT>(s->items[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
  case LB_GETITEMDATA:
    return valid ? s->items[static_cast<std::size_t>(index)].data : LB_ERR;
  case LB_SETITEMDATA:
    if (!valid)
      return LB_ERR;
    s->items[static_cast<std::size_t>(index)].data = lParam;
    return LB_OKAY;
  case LB_FINDSTRING:
    return Find(*s, wParam, text(), false);
  case LB_FINDSTRINGEXACT:
    return Find(*s, wParam, text(), true);
  case LB_SELECTSTRING: {
    const int found = Find(*s, wParam, text(), false);
    // When nothing matches, the old selection stays.
    if (found >= 0) {
      s->current = found;
      ShowCurrent(window, *s);
      InvalidateRect(window, nullptr, TRUE);
    }
    return found;
  }
  case LB_GETTOPINDEX:
    return s->top;
  case LB_SETTOPINDEX:
    if (!valid)
      return LB_ERR;
    s->top = index;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_KEYDOWN:
    if (wParam == VK_UP || wParam == VK_DOWN) {
      StepListBoxSelection(window, wParam == VK_UP ? -1 : 1, false);
    } else if ((wParam == VK_LEFT || wParam == VK_RIGHT) && s->spinner != nullptr && IsWindow(s->spinner)) {
      // Whether Left and Right wrap is up to the spinner's style, read at each key press. Up and
      // Down stop at the ends.
      const bool wrap = (GetWindowLongW(s->spinner, GWL_STYLE) & UDS_WRAP) != 0;
      StepListBoxSelection(window, wParam == VK_LEFT ? -1 : 1, wrap);
    }
    return 0;
  case WM_GETDLGCODE:
    // A list of one line leaves Up and Down to the dialog, which moves between its controls.
    return VisibleLines(window, *s) > 1 ? DLGC_WANTARROWS : 0;
  case WM_SETFONT:
    s->font = reinterpret_cast<HFONT>(wParam);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(s->font);
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    s->focused = message == WM_SETFOCUS;
    InvalidateRect(window, nullptr, FALSE);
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

void AttachSpinnerToListBox(HWND listBox, HWND spinner) {
  if (ListBoxState* s = StateOf(listBox))
    s->spinner = spinner;
}

void StepListBoxSelection(HWND listBox, int delta, bool wrap) {
  ListBoxState* s = StateOf(listBox);
  if (s == nullptr || s->items.empty())
    return;
  const int n = Count(*s);
  int next;
  // With nothing selected, a step forward takes the first item and a step back the last, whatever
  // the size of `delta`.
  if (s->current < 0)
    next = delta > 0 ? 0 : n - 1;
  else
    next = s->current + delta;
  // The remainder of a negative number is negative in C++, hence the added n: with 5 items, -1
  // becomes (-1 + 5) % 5 = 4. Without wrapping, -1 becomes 0; if that item was already selected,
  // the next test returns and the parent hears nothing.
  if (next < 0 || next >= n)
    next = wrap ? ((next % n) + n) % n : std::clamp(next, 0, n - 1);
  if (next == s->current)
    return;
  s->current = next;
  ShowCurrent(listBox, *s);
  InvalidateRect(listBox, nullptr, TRUE);
  // Sent last, so that a parent asking LB_GETCURSEL while handling LBN_SELCHANGE gets the new
  // index.
  NotifySelChange(listBox);
}

void RegisterListBoxClass(Device& device) {
  AddBuiltInClass(device, kListBoxClassName, ListBoxProcedure, WHITE_BRUSH);
}

} // namespace verbalyn::device
