// The edit control and its relatives: the plain edit (single and multi-line, selection, caret,
// clipboard, limit, password style), the rich edit (a line break is one position but reads back
// as CR LF) and the ink control (whose positions may lie shifted against its text).
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/window_api.h"

namespace verbalyn::device {
namespace {

// Holds the text, selection and scroll position of an edit window and turns window messages into
// changes of them. EditProcedure picks the kind from the class name at WM_CREATE and refreshes the
// style at each later message. Typing, pasting, cutting and deleting end in ReplaceSelection,
// which applies the length limit and notifies the parent; the arrow keys end in MoveCaret. Rich
// text stores a line break as one character while the other kinds keep CR LF as two, so Internal
// and External convert where text enters and leaves. Ink positions are shifted at that same
// border.
enum class EditKind { Plain, Rich, Ink };

class EditState final : public WindowExtra {
public:
  EditKind kind = EditKind::Plain;
  DWORD style = 0;
  std::u16string text; // rich edit: each line break is one '\r'
  // The selection lies between `anchor`, the end that stays put, and `caret`, the end that moves.
  // Equal values mean that nothing is selected. Either one may be the larger, so code that needs a
  // range takes SelStart and SelEnd.
  int anchor = 0;
  int caret = 0;
  // Counted in stored characters, so a rich edit's line break uses up one. EM_LIMITTEXT with 0
  // brings this value back.
  std::size_t limit = 0x7FFFFFFE;
  HFONT font = nullptr;
  int firstLine = 0;
  int shift = 0; // ink only
  WCHAR passwordChar = u'*';
  bool focused = false;

  int Length() const { return static_cast<int>(text.size()); }
  int SelStart() const { return std::min(anchor, caret); }
  int SelEnd() const { return std::max(anchor, caret); }

  // Text as the messages hand it out.
  std::u16string External(int from, int to) const {
    // Rich text "a\rb" goes out as "a\r\nb": three stored characters become four. Lengths reported
    // to programs must therefore come from this result and not from Length().
    std::u16string out;
    for (int i = from; i < to; ++i) {
      if (kind == EditKind::Rich && text[static_cast<std::size_t>(i)] == u'\r')
        out += u"\r\n";
      else
        out.push_back(text[static_cast<std::size_t>(i)]);
    }
    return out;
  }
  // Text as it is stored, from what a message brought.
  std::u16string Internal(std::u16string_view in) const {
    if (kind != EditKind::Rich)
      return std::u16string(in);
    std::u16string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      // CR LF, a lone CR and a lone LF each become one '\r', so "a\r\nb\nc" is stored as
      // "a\rb\rc".
      if (in[i] == u'\r') {
        out.push_back(u'\r');
        if (i + 1 < in.size() && in[i + 1] == u'\n')
          ++i;
      } else if (in[i] == u'\n') {
        out.push_back(u'\r');
      } else {
        out.push_back(in[i]);
      }
    }
    return out;
  }
  bool Multiline() const { return (style & ES_MULTILINE) != 0 || kind != EditKind::Plain; }

  // Line and column of a text position.
  void LineOf(int pos, int& line, int& column) const {
    line = 0;
    int start = 0;
    for (int i = 0; i < pos && i < Length(); ++i) {
      const char16_t c = text[static_cast<std::size_t>(i)];
      const bool breaks = kind == EditKind::Rich ? c == u'\r' : c == u'\n';
      if (breaks) {
        ++line;
        start = i + 1;
      }
    }
    column = pos - start;
    // In "ab\r\ncd" position 3 falls between CR and LF. Its column of 3 is lowered to 2, the same
    // place as position 2.
    if (kind != EditKind::Rich && column > 0 && pos <= Length() && pos > 0 &&
        text[static_cast<std::size_t>(pos - 1)] == u'\r')
      --column; // the caret stands before a CR LF pair
  }
  // There is at least one entry, even for empty text, which gives {0, 0}; text that ends in a
  // break gives an empty last line. LineOf must count the same breaks, because KeyDown uses its
  // line number as an index into this list.
  std::vector<std::pair<int, int>> Lines() const { // [start, end) of each line without its break
    std::vector<std::pair<int, int>> lines;
    int start = 0;
    for (int i = 0; i <= Length(); ++i) {
      if (i == Length()) {
        lines.emplace_back(start, i);
        break;
      }
      const char16_t c = text[static_cast<std::size_t>(i)];
      if (kind == EditKind::Rich ? c == u'\r' : c == u'\n') {
        // The CR of a CR LF pair belongs to the break and not to the line: plain "ab\r\ncd" gives
        // {0, 2} and {4, 6}.
        int end = i;
        if (kind != EditKind::Rich && end > start && text[static_cast<std::size_t>(end - 1)] == u'\r')
          --end;
        lines.emplace_back(start, end);
        start = i + 1;
      }
    }
    return lines;
  }
};

EditState* StateOf(HWND window) {
  Device::Lock lock(Device::Get().mutex);
  Window* record = Device::Get().FindLocked(window);
  return record != nullptr ? dynamic_cast<EditState*>(record->extra.get()) : nullptr;
}

void Notify(HWND window, WORD code) {
  HWND parent = GetParent(window);
  // For a popup window GetParent can return the owner, so the WS_CHILD test keeps control notices
  // to real parents.
  if (parent != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
                 reinterpret_cast<LPARAM>(window));
}

// With nothing selected this inserts at the caret, and with empty `insert` it deletes the
// selection. It does not look at ES_READONLY: the paths for keys, cut, paste and clear test that
// first, while EM_REPLACESEL changes a read-only control too.
void ReplaceSelection(HWND window, EditState& s, std::u16string_view insert, bool notify = true) {
  std::u16string in = s.Internal(insert);
  // A single-line edit takes only the first line of what comes in: "ab\r\ncd" inserts "ab".
  if ((s.style & ES_MULTILINE) == 0 && s.kind == EditKind::Plain) {
    const std::size_t lineEnd = in.find_first_of(u"\r\n");
    if (lineEnd != std::u16string::npos)
      in.resize(lineEnd);
  }
  const int start = s.SelStart();
  const int end = s.SelEnd();
  // Room is the limit less the text that stays. With a limit of 10, 8 characters and 3 of them
  // selected, 5 stay and 5 more fit. The comparison comes first because the values are unsigned:
  // when more text stays than the limit allows, the subtraction would wrap to a huge number.
  const std::size_t room = s.limit > s.text.size() - static_cast<std::size_t>(end - start)
                               ? s.limit - (s.text.size() - static_cast<std::size_t>(end - start))
                               : 0;
  // What fits still goes in. EN_MAXTEXT is sent while the old text stands, EN_CHANGE once the new
  // text and caret are in place.
  if (in.size() > room) {
    in.resize(room);
    Notify(window, EN_MAXTEXT);
  }
  s.text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), in);
  s.anchor = s.caret = start + static_cast<int>(in.size());
  InvalidateRect(window, nullptr, TRUE);
  if (notify)
    Notify(window, EN_CHANGE);
}

// A CR LF pair is crossed in one step: in "ab\r\ncd" position 4 leads to 2. Backspace uses this
// too, and so removes both characters of the break.
int StepLeft(const EditState& s, int pos) {
  if (pos <= 0)
    return 0;
  if (s.kind != EditKind::Rich && pos >= 2 && s.text[static_cast<std::size_t>(pos - 1)] == u'\n' &&
      s.text[static_cast<std::size_t>(pos - 2)] == u'\r')
    return pos - 2;
  return pos - 1;
}

// The mirror of StepLeft: in "ab\r\ncd" position 2 leads to 4. The Delete key relies on it to
// remove a whole break.
int StepRight(const EditState& s, int pos) {
  if (pos >= s.Length())
    return s.Length();
  if (s.kind != EditKind::Rich && pos + 1 < s.Length() && s.text[static_cast<std::size_t>(pos)] == u'\r' &&
      s.text[static_cast<std::size_t>(pos + 1)] == u'\n')
    return pos + 2;
  return pos + 1;
}

void DeleteBack(HWND window, EditState& s) {
  if ((s.style & ES_READONLY) != 0)
    return;
  // With nothing selected, the character before the caret is first made the selection, so that
  // ReplaceSelection has something to remove.
  if (s.anchor == s.caret) {
    if (s.caret == 0)
      return;
    s.anchor = StepLeft(s, s.caret);
  }
  ReplaceSelection(window, s, u"");
}

// With `extend` the anchor stays where it was, and the selection grows or shrinks with the caret.
void MoveCaret(HWND window, EditState& s, int to, bool extend) {
  s.caret = std::clamp(to, 0, s.Length());
  if (!extend)
    s.anchor = s.caret;
  InvalidateRect(window, nullptr, FALSE);
}

void KeyDown(HWND window, EditState& s, WPARAM vk) {
  const bool shift = (GetKeyState(VK_SHIFT) & KEY_DOWN_BIT) != 0;
  const auto lines = s.Lines();
  int line = 0, column = 0;
  s.LineOf(s.caret, line, column);
  switch (vk) {
  case VK_LEFT:
    // Without Shift, Left first collapses a selection onto its start, and Right onto its end,
    // wherever the caret was; only the next press steps by a character.
    if (!shift && s.anchor != s.caret)
      MoveCaret(window, s, s.SelStart(), false);
    else
      MoveCaret(window, s, StepLeft(s, s.caret), shift);
    break;
  case VK_RIGHT:
    if (!shift && s.anchor != s.caret)
      MoveCaret(window, s, s.SelEnd(), false);
    else
      MoveCaret(window, s, StepRight(s, s.caret), shift);
    break;
  case VK_HOME:
    MoveCaret(window, s, lines[static_cast<std::size_t>(line)].first, shift);
    break;
  case VK_END:
    MoveCaret(window, s, lines[static_cast<std::size_t>(line)].second, shift);
    break;
  case VK_UP:
  case VK_DOWN: {
    const int target = line + (vk == VK_UP ? -1 : 1);
    if (target < 0 || target >= static_cast<int>(lines.size()))
      break;
    const auto [start, end] = lines[static_cast<std::size_t>(target)];
    // The column is kept as far as the target line allows: from column 5 into a line of 3
    // characters the caret lands at column 3. The column is worked out afresh for each key, so
    // after a short line the old 5 is forgotten.
    MoveCaret(window, s, std::min(start + column, end), shift);
    break;
  }
  case VK_DELETE:
    if ((s.style & ES_READONLY) == 0) {
      if (s.anchor == s.caret)
        s.caret = StepRight(s, s.caret);
      ReplaceSelection(window, s, u"");
    }
    break;
  case VK_TBACK:
    DeleteBack(window, s);
    break;
  default:
    break;
  }
}

void Character(HWND window, EditState& s, WCHAR c) {
  if (c == 0x08) {
    DeleteBack(window, s);
    return;
  }
  if ((s.style & ES_READONLY) != 0)
    return;
  // Return breaks the line in the form the kind stores; a single-line edit drops it.
  if (c == u'\r') {
    if (s.Multiline())
      ReplaceSelection(window, s, s.kind == EditKind::Rich ? u"\r" : u"\r\n");
    return;
  }
  if (c < 0x20)
    return;
  // The digit and letter-case styles act on typed characters only. Text from WM_PASTE,
  // EM_REPLACESEL or WM_SETTEXT does not pass through here.
  if ((s.style & ES_NUMBER) && (c < u'0' || c > u'9'))
    return;
  if ((s.style & ES_UPPERCASE) && c >= u'a' && c <= u'z')
    c = static_cast<WCHAR>(c - 32);
  if ((s.style & ES_LOWERCASE) && c >= u'A' && c <= u'Z')
    c = static_cast<WCHAR>(c + 32);
  const char16_t one[2] = {c, 0};
  ReplaceSelection(window, s, one);
}

void ScrollCaret(HWND window, EditState& s) {
  RECT client;
  GetClientRect(window, &client);
  const auto metrics = MetricsOf(s.font);
  // At least one line counts as visible, even when the window is lower than a line of text; with 0
  // the second branch below would put firstLine past the caret.
  const int visible = std::max(1, static_cast<int>(client.bottom) / metrics.height);
  int line = 0, column = 0;
  s.LineOf(s.caret, line, column);
  if (line < s.firstLine)
    s.firstLine = line;
  else if (line >= s.firstLine + visible)
    s.firstLine = line - visible + 1;
  InvalidateRect(window, nullptr, FALSE);
}

void Paint(HWND window, EditState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont =
      SelectObject(dc, s.font != nullptr ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  const auto metrics = MetricsOf(s.font);
  const auto lines = s.Lines();
  const bool password = s.kind == EditKind::Plain && (s.style & ES_PASSWORD) != 0;
  for (std::size_t i = static_cast<std::size_t>(std::max(0, s.firstLine)); i < lines.size(); ++i) {
    const int y = 1 + (static_cast<int>(i) - s.firstLine) * metrics.height;
    if (y > client.bottom)
      break;
    // Every character gets a cell of the same width. The caret below and EM_POSFROMCHAR compute
    // their places on the same grid with the same margin of 1, so the three must change together.
    for (int pos = lines[i].first; pos < lines[i].second; ++pos) {
      const bool selected = pos >= s.SelStart() && pos < s.SelEnd();
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
      SetBkMode(dc, OPAQUE);
      RECT cell{1 + (pos - lines[i].first) * metrics.width, y, 1 + (pos - lines[i].first + 1) * metrics.width,
                y + metrics.height};
      // The password character replaces the text on the screen only; the stored text and all
      // positions stay the same.
      const WCHAR shown = password ? s.passwordChar : s.text[static_cast<std::size_t>(pos)];
      DrawTextW(dc, &shown, 1, &cell, DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // The caret is a bar one pixel wide, drawn as part of the picture, so each move of it needs a
  // repaint. It is hidden while a selection shows.
  if (s.focused && s.anchor == s.caret) {
    int line = 0, column = 0;
    s.LineOf(s.caret, line, column);
    const int x = 1 + column * metrics.width;
    const int y = 1 + (line - s.firstLine) * metrics.height;
    RECT caret{x, y, x + 1, y + metrics.height};
    FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// With an ink shift of 2, text position 5 is reported as 3. Positions before the shift are
// reported as 0.
int ToMessage(const EditState& s, int pos) {
  return s.kind == EditKind::Ink ? std::max(0, pos - s.shift) : pos;
}
// The way back: with a shift of 2, message position 3 is character 5. The clamp lets callers index
// the text with what a program sent, however far out of range.
int FromMessage(const EditState& s, int pos) {
  return std::clamp(s.kind == EditKind::Ink ? pos + s.shift : pos, 0, s.Length());
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto state = std::make_unique<EditState>();
    WCHAR name[64];
    GetClassNameW(window, name, 64);
    const std::u16string lower = Lower(name);
    state->kind = lower == u"richink" ? EditKind::Ink : EditKind::Plain;
    for (const char16_t* rich : kRichEditClassNames)
      if (lower == Lower(rich))
        state->kind = EditKind::Rich;
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    state->style = static_cast<DWORD>(create->style);
    // The kind must be settled by now, because Internal folds line breaks only for a rich edit.
    if (create->lpszName != nullptr)
      state->text = state->Internal(create->lpszName);
    Device::Lock lock(Device::Get().mutex);
    if (Window* record = Device::Get().FindLocked(window))
      record->extra = std::move(state);
    return 0;
  }
  EditState* s = StateOf(window);
  if (s == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  // The window's own style is the one that counts. SetWindowLongW can change it between messages,
  // so the copy is renewed before anything tests it.
  s->style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  switch (message) {
  case WM_SETTEXT:
    s->text = s->Internal(lParam != 0 ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : u"");
    if (s->text.size() > s->limit)
      s->text.resize(s->limit);
    // Old positions may lie beyond the end of the new text, so selection and scrolling start again
    // from 0.
    s->anchor = s->caret = 0;
    s->firstLine = 0;
    InvalidateRect(window, nullptr, TRUE);
    Notify(window, EN_CHANGE);
    return TRUE;
  case WM_GETTEXT:
    return CopyText(s->External(0, s->Length()), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
  case WM_GETTEXTLENGTH:
    return static_cast<LRESULT>(s->External(0, s->Length()).size());
  case EM_GETSEL: {
    const int start = ToMessage(*s, s->SelStart());
    const int end = ToMessage(*s, s->SelEnd());
    if (wParam != 0)
      *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam != 0)
      *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    // The two pointers receive full values, but the result has only 16 bits for each end. A
    // position of 70000 does not fit, so the result is -1.
    if (start > 0xFFFF || end > 0xFFFF)
      return -1;
    return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
  }
  case EM_SETSEL: {
    const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int end = static_cast<int>(lParam);
    if (start == -1) {
      s->anchor = s->caret; // -1 as the start removes the selection and keeps the caret
    } else {
      s->anchor = FromMessage(*s, start);
      // Start 0 with end -1 selects to the end of the text. An end before the start is kept as it
      // is and leaves the caret in front of the anchor. With an ink shift of 2, start 0 means
      // character 2, and the two before it stay unselected.
      s->caret = end == -1 ? s->Length() : FromMessage(*s, end);
    }
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
  }
  case EM_REPLACESEL:
    ReplaceSelection(window, *s, lParam != 0 ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : u"");
    return 0;
  case EM_SCROLLCARET:
    ScrollCaret(window, *s);
    return TRUE;
  case EM_INKSCROLLCARET:
    if (s->kind == EditKind::Ink)
      ScrollCaret(window, *s);
    return 0;
  case EM_LIMITTEXT:
    s->limit = wParam == 0 ? 0x7FFFFFFE : wParam;
    return 0;
  case EM_GETLIMITTEXT:
    return static_cast<LRESULT>(s->limit);
  case EM_SETREADONLY: {
    DWORD style = s->style;
    style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
    // Written to the window and not to `s->style`, which picks it up at the next message.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    return TRUE;
  }
  case EM_SETPASSWORDCHAR:
    s->passwordChar = static_cast<WCHAR>(wParam);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
  case EM_GETLINECOUNT:
    return static_cast<LRESULT>(s->Lines().size());
  case EM_GETFIRSTVISIBLELINE:
    return s->firstLine;
  case EM_LINEFROMCHAR: {
    int line = 0, column = 0;
    // A negative position asks for the caret's line. The caret is already a text position, so it
    // must not be shifted again.
    const int pos = static_cast<INT_PTR>(wParam) < 0 ? s->caret : FromMessage(*s, static_cast<int>(wParam));
    s->LineOf(pos, line, column);
    return line;
  }
  case EM_LINEINDEX: {
    const auto lines = s->Lines();
    int line = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (line < 0) {
      int column = 0;
      s->LineOf(s->caret, line, column);
    }
    if (line >= static_cast<int>(lines.size()))
      return -1;
    return ToMessage(*s, lines[static_cast<std::size_t>(line)].first);
  }
  case EM_POSFROMCHAR: {
    const INT_PTR asked = static_cast<INT_PTR>(wParam);
    const INT_PTR pos = s->kind == EditKind::Ink ? asked + s->shift : asked;
    // Positions out of range are refused here and not clamped as in FromMessage. Length() itself
    // is allowed: it is the place after the last character.
    if (asked < 0 || pos < 0 || pos > s->Length())
      return -1;
    const auto metrics = MetricsOf(s->font);
    int line = 0, column = 0;
    s->LineOf(static_cast<int>(pos), line, column);
    const int x = 1 + column * metrics.width;
    const int y = 1 + (line - s->firstLine) * metrics.height;
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF)
      return -1;
    return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
  }
  case WM_COPY:
  case WM_CUT:
    if (s->kind == EditKind::Plain && (s->style & ES_PASSWORD))
      return 0;
    if (s->anchor != s->caret) {
      SetClipboardText(window, s->External(s->SelStart(), s->SelEnd()));
      // Cutting from a read-only edit still copies, but the text stays.
      if (message == WM_CUT && (s->style & ES_READONLY) == 0)
        ReplaceSelection(window, *s, u"");
    }
    return 0;
  case WM_PASTE:
    if ((s->style & ES_READONLY) == 0)
      if (const std::u16string text = ClipboardText(); !text.empty())
        ReplaceSelection(window, *s, text);
    return 0;
  case WM_CLEAR:
    if ((s->style & ES_READONLY) == 0 && s->anchor != s->caret)
      ReplaceSelection(window, *s, u"");
    return 0;
  case WM_CHAR:
    Character(window, *s, static_cast<WCHAR>(wParam));
    return 0;
  case WM_KEYDOWN:
    KeyDown(window, *s, wParam);
    return 0;
  case WM_HOTKEY:
    if (HIWORD(static_cast<DWORD_PTR>(lParam)) == VK_TBACK)
      DeleteBack(window, *s);
    return 0;
  case WM_GETDLGCODE:
    // A multi-line edit claims the arrow keys, as the dialog would otherwise use them to move the
    // focus. Return is claimed only with ES_WANTRETURN.
    return DLGC_WANTCHARS | DLGC_HASSETSEL | (s->Multiline() ? DLGC_WANTARROWS : 0) |
           ((s->style & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
  case WM_SETFONT:
    s->font = reinterpret_cast<HFONT>(wParam);
    if (lParam)
      InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(s->font);
  case WM_SETFOCUS:
    s->focused = true;
    InvalidateRect(window, nullptr, FALSE);
    Notify(window, EN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    s->focused = false;
    InvalidateRect(window, nullptr, FALSE);
    Notify(window, EN_KILLFOCUS);
    return 0;
  case WM_PAINT:
    Paint(window, *s);
    return 0;
  // Paint fills the whole client area, so erasing it beforehand would only add flicker.
  case WM_ERASEBKGND:
    return 1;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT InkHostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void RegisterEditClasses(Device& device) {
  for (const char16_t* name : kEditClassNames)
    AddBuiltInClass(device, name, EditProcedure, WHITE_BRUSH);
  // One procedure serves all the kinds and tells them apart by class name at WM_CREATE. A new rich
  // name has to be in this list, or its windows become plain edits.
  for (const char16_t* name : kRichEditClassNames)
    AddBuiltInClass(device, name, EditProcedure, WHITE_BRUSH);
  AddBuiltInClass(device, kInkClassName, EditProcedure, WHITE_BRUSH);
  AddBuiltInClass(device, kInkHostClassName, InkHostProcedure, WHITE_BRUSH);
}

void SetInkPositionShift(HWND ink, int shift) {
  // The stored anchor and caret do not move; the new shift shows in the positions that later
  // messages bring or report.
  if (EditState* s = StateOf(ink); s != nullptr && s->kind == EditKind::Ink)
    s->shift = shift;
}

} // namespace verbalyn::device
