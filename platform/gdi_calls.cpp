// Drawing on the 240 x 320 framebuffer: device contexts clipped to their window, stock and made
// objects, fonts with fixed metrics, and the fills, frames and text the controls draw. Each
// character of text is drawn as its glyph inside the cell the metrics give it, so the screen
// can be read while the layout stays exactly that of the metrics.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/device_state.h"
#include "platform/gdi_api.h"
#include "platform/glyph_cache.h"
#include "platform/window_api.h"

using verbalyn::device::Device;
using verbalyn::device::DeviceContext;
using verbalyn::device::GdiObject;
using verbalyn::device::Window;

namespace {

Device& D() { return Device::Get(); }

HGDIOBJ StockHandle(int object) { return verbalyn::device::StockObjectHandle(object); }

void EnsureStockLocked(Device& device) {
  // The white brush stands for the whole set: all stock objects are added under one lock, and
  // DeleteObject keeps stock entries, so finding one proves the rest.
  if (device.gdiObjects.count(StockHandle(WHITE_BRUSH)) != 0)
    return;
  auto brush = [&](int id, COLORREF colour, bool hollow) {
    GdiObject object;
    object.kind = GdiObject::Kind::Brush;
    object.colour = colour;
    object.hollow = hollow;
    object.stock = true;
    device.gdiObjects[StockHandle(id)] = object;
  };
  brush(WHITE_BRUSH, 0xFFFFFF, false);
  brush(LTGRAY_BRUSH, 0xC0C0C0, false);
  brush(GRAY_BRUSH, 0x808080, false);
  brush(DKGRAY_BRUSH, 0x404040, false);
  brush(BLACK_BRUSH, 0x000000, false);
  // Hollow objects can be selected like others but paint nothing, so the colour given here is
  // unused.
  brush(NULL_BRUSH, 0, true);
  auto pen = [&](int id, COLORREF colour, bool hollow) {
    GdiObject object;
    object.kind = GdiObject::Kind::Pen;
    object.colour = colour;
    object.hollow = hollow;
    object.stock = true;
    device.gdiObjects[StockHandle(id)] = object;
  };
  pen(WHITE_PEN, 0xFFFFFF, false);
  pen(BLACK_PEN, 0x000000, false);
  pen(NULL_PEN, 0, true);
  GdiObject font;
  font.kind = GdiObject::Kind::Font;
  font.stock = true;
  font.font.lfHeight = 12;
  font.font.lfWeight = FW_NORMAL;
  const char16_t face[] = u"System";
  // The end of the array includes the terminating NUL, so the copied face name is terminated.
  std::copy(std::begin(face), std::end(face), font.font.lfFaceName);
  device.gdiObjects[StockHandle(SYSTEM_FONT)] = font;
}

// The pointer leads into the shared table, so use it only while the device lock is held; ReleaseDC
// on another thread may erase the entry.
DeviceContext* FindDcLocked(HDC dc) {
  auto it = D().dcs.find(dc);
  return it == D().dcs.end() ? nullptr : &it->second;
}

// Adds the stock objects first, so a stock handle resolves even when no context has been made yet.
// Null means the handle is unknown or already deleted.
GdiObject* FindObjectLocked(HGDIOBJ object) {
  EnsureStockLocked(D());
  auto it = D().gdiObjects.find(object);
  return it == D().gdiObjects.end() ? nullptr : &it->second;
}

// The flag is masked off, so an index gives the same colour with or without it. COLORREF keeps red
// in the lowest byte, so the highlight is dark blue, 0x800000. Indices not listed, COLOR_WINDOW
// among them, are white.
COLORREF SysColour(int index) {
  switch (index & ~SYS_COLOR_INDEX_FLAG) {
  case COLOR_WINDOWTEXT:
  case COLOR_BTNTEXT:
    return 0x000000;
  case COLOR_HIGHLIGHT:
    return RGB(0, 0, 128);
  case COLOR_BTNFACE:
    return 0xC0C0C0;
  case COLOR_GRAYTEXT:
    return 0x808080;
  default:
    return 0xFFFFFF;
  }
}

// What a window's drawing leaves alone, in screen coordinates: its visible children, which draw
// themselves, and the visible top-level windows in front of its own. Taken as the windows stand
// when the drawing is done, so that a window painted on one thread never covers a menu or dialog
// that another thread has opened over it meanwhile.
std::vector<RECT> CoveredLocked(const DeviceContext& dc) {
  std::vector<RECT> covered;
  Device& device = D();
  Window* window = device.FindLocked(dc.window);
  if (window == nullptr)
    return covered;
  for (HWND handle : window->children) {
    const Window* child = device.FindLocked(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0)
      continue;
    // A child's rectangle is relative to this window, hence the added origin: with the origin at
    // (10, 40), a child at (5, 5) covers from (15, 45). Direct children are enough, since deeper
    // ones are clipped to them.
    covered.push_back(RECT{dc.origin.x + child->rect.left, dc.origin.y + child->rect.top,
                           dc.origin.x + child->rect.right, dc.origin.y + child->rect.bottom});
  }
  Window* top = window;
  // Climbs to the top-level window that holds this one, because only top-level windows are
  // compared for what lies in front.
  while (top->parent != nullptr && device.FindLocked(top->parent) != nullptr)
    top = device.FindLocked(top->parent);
  for (HWND handle : device.topLevel) {
    // The list runs from front to back, so everything from the own window onwards lies behind it
    // and covers nothing.
    if (handle == top->handle)
      break;
    const Window* front = device.FindLocked(handle);
    if (front != nullptr && (front->style & WS_VISIBLE) != 0 && front->rect.right > front->rect.left &&
        front->rect.bottom > front->rect.top)
      covered.push_back(front->rect);
  }
  return covered;
}

void PutPixelLocked(const DeviceContext& dc, int x, int y, COLORREF colour, std::span<const RECT> covered) {
  // Callers pass window coordinates; the clip, the covered rectangles and the framebuffer all use
  // screen coordinates.
  x += dc.origin.x;
  y += dc.origin.y;
  if (x < dc.clip.left || x >= dc.clip.right || y < dc.clip.top || y >= dc.clip.bottom)
    return;
  // Guards the framebuffer index below, whatever the clip holds.
  if (x < 0 || y < 0 || x >= verbalyn::device::kScreenWidth || y >= verbalyn::device::kScreenHeight)
    return;
  for (const RECT& r : covered)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return;
  D().FramebufferLocked()[static_cast<std::size_t>(y * verbalyn::device::kScreenWidth + x)] = colour;
}

// The right and bottom edges are exclusive, so an empty or inverted rectangle paints nothing. The
// covered areas are gathered once per fill instead of once per pixel.
void FillLocked(const DeviceContext& dc, const RECT& rect, COLORREF colour) {
  const std::vector<RECT> covered = CoveredLocked(dc);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      PutPixelLocked(dc, x, y, colour, covered);
}

} // namespace

namespace verbalyn::device {

// A null handle, a deleted font or an object of another kind falls back to the system font, so
// callers get usable metrics in every case. Takes the device lock itself.
FontMetrics MetricsOf(HFONT font) {
  Device::Lock lock(D().mutex);
  FontMetrics metrics;
  GdiObject* object =
      FindObjectLocked(font != nullptr ? static_cast<HGDIOBJ>(font) : StockHandle(SYSTEM_FONT));
  if (object == nullptr || object->kind != GdiObject::Kind::Font)
    object = FindObjectLocked(StockHandle(SYSTEM_FONT));
  // Only the size of lfHeight counts, not its sign, and 0 becomes 12. Without an explicit width a
  // cell is half its height, rounded up: -13 gives 13 high and 7 wide. Both stay at least 1, so
  // DrawTextW can divide by the width.
  const LONG height = object->font.lfHeight < 0 ? -object->font.lfHeight : object->font.lfHeight;
  metrics.height = height == 0 ? 12 : static_cast<int>(height);
  metrics.width =
      object->font.lfWidth > 0 ? static_cast<int>(object->font.lfWidth) : (metrics.height + 1) / 2;
  return metrics;
}

} // namespace verbalyn::device

// Origin and clip are worked out here and stored in the context, while the covering windows are
// looked up anew at each drawing call. A null window gives a context for the whole screen. The
// entry stays in the table until ReleaseDC.
HDC GetDC(HWND window) {
  Device::Lock lock(D().mutex);
  Device& device = D();
  EnsureStockLocked(device);
  DeviceContext dc;
  dc.clip = RECT{0, 0, verbalyn::device::kScreenWidth, verbalyn::device::kScreenHeight};
  if (window != nullptr) {
    Window* record = device.FindLocked(window);
    if (record == nullptr)
      return nullptr;
    dc.window = window;
    // The origin is the window's place on the screen; drawing is clipped to it and to every
    // ancestor.
    std::vector<Window*> chain;
    for (Window* w = record; w != nullptr; w = device.FindLocked(w->parent))
      chain.push_back(w);
    POINT origin{0, 0};
    // Runs from the outermost ancestor inwards, since each rectangle is relative to its parent. A
    // top-level window at (0, 26) with a child at (10, 20) gives the child the origin (10, 46).
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      origin.x += (*it)->rect.left;
      origin.y += (*it)->rect.top;
      const RECT own{origin.x, origin.y, origin.x + ((*it)->rect.right - (*it)->rect.left),
                     origin.y + ((*it)->rect.bottom - (*it)->rect.top)};
      // Intersecting can leave an empty clip, for instance when a child lies wholly outside its
      // parent; PutPixelLocked then rejects every pixel.
      dc.clip = RECT{std::max(dc.clip.left, own.left), std::max(dc.clip.top, own.top),
                     std::min(dc.clip.right, own.right), std::min(dc.clip.bottom, own.bottom)};
    }
    dc.origin = origin;
  }
  dc.font = StockHandle(SYSTEM_FONT);
  dc.brush = StockHandle(WHITE_BRUSH);
  dc.pen = StockHandle(BLACK_PEN);
  HDC handle = device.NewDcHandleLocked();
  device.dcs[handle] = dc;
  return handle;
}

// The window is ignored, as the handle alone identifies the context. Objects selected into it are
// not deleted.
int ReleaseDC(HWND, HDC dc) {
  Device::Lock lock(D().mutex);
  return D().dcs.erase(dc) != 0 ? 1 : 0;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  HDC dc = GetDC(window);
  if (dc == nullptr)
    return nullptr;
  {
    Device::Lock lock(D().mutex);
    // Cleared before the erase message goes out, so that an invalidation made while painting is
    // not lost.
    if (Window* record = D().FindLocked(window))
      record->invalid = false;
  }
  if (paint != nullptr) {
    paint->hdc = dc;
    paint->fErase = TRUE;
    // The whole client area is reported for painting; no smaller update region is kept.
    GetClientRect(window, &paint->rcPaint);
  }
  // Sent after the block above has given up its lock, because the window procedure runs arbitrary
  // code, which usually draws through this context.
  SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  return dc;
}

// Needs the structure BeginPaint filled, as the context to release is taken from it.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr)
    return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

// Accepts 0 to 8 and 13; the numbers between have no object and give null.
HGDIOBJ GetStockObject(int object) {
  if (object < WHITE_BRUSH || (object > NULL_PEN && object != SYSTEM_FONT))
    return nullptr;
  Device::Lock lock(D().mutex);
  EnsureStockLocked(D());
  return StockHandle(object);
}

// The object's kind decides which slot it replaces. The former handle is returned so that the
// caller can select it back; null means that the context or the object is unknown.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  GdiObject* record = FindObjectLocked(object);
  if (context == nullptr || record == nullptr)
    return nullptr;
  HGDIOBJ* slot = record->kind == GdiObject::Kind::Font    ? &context->font
                  : record->kind == GdiObject::Kind::Brush ? &context->brush
                                                           : &context->pen;
  HGDIOBJ previous = *slot;
  *slot = object;
  return previous;
}

// Deleting a stock object reports success but leaves it in place. Contexts are not searched for
// the handle: with a deleted font selected, text falls back to the system font's metrics, and
// Rectangle skips a deleted brush or pen.
BOOL DeleteObject(HGDIOBJ object) {
  Device::Lock lock(D().mutex);
  GdiObject* record = FindObjectLocked(object);
  if (record == nullptr)
    return FALSE;
  if (!record->stock)
    D().gdiObjects.erase(object);
  return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  Device::Lock lock(D().mutex);
  GdiObject* record = FindObjectLocked(object);
  if (record == nullptr || record->kind != GdiObject::Kind::Font)
    return 0;
  if (buffer == nullptr)
    return static_cast<int>(sizeof(LOGFONTW));
  // A smaller buffer receives only the first bytes of the structure, and the answer is the number
  // really copied.
  const int n = std::min(size, static_cast<int>(sizeof(LOGFONTW)));
  if (n <= 0)
    return 0;
  std::memcpy(buffer, &record->font, static_cast<std::size_t>(n));
  return n;
}

// The description is copied, so the caller's structure need not outlive the call. The object stays
// in the table until DeleteObject.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr)
    return nullptr;
  Device::Lock lock(D().mutex);
  GdiObject record;
  record.kind = GdiObject::Kind::Font;
  record.font = *font;
  HGDIOBJ handle = D().NewGdiHandleLocked();
  D().gdiObjects[handle] = record;
  return static_cast<HFONT>(handle);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  Device::Lock lock(D().mutex);
  GdiObject record;
  record.kind = GdiObject::Kind::Brush;
  record.colour = colour;
  HGDIOBJ handle = D().NewGdiHandleLocked();
  D().gdiObjects[handle] = record;
  return static_cast<HBRUSH>(handle);
}

DWORD GetSysColor(int index) { return SysColour(index); }

HBRUSH GetSysColorBrush(int index) {
  // One brush per colour index, kept by the device like the stock objects.
  Device::Lock lock(D().mutex);
  // The handle is computed from the index, so repeated calls give the same brush: COLOR_BTNFACE,
  // 15, becomes (32 + 15) << 4 = 0x2F0. The mask also drops SYS_COLOR_INDEX_FLAG.
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>((32 + (index & 0x1F)) << 4));
  GdiObject& record = D().gdiObjects[handle];
  record.kind = GdiObject::Kind::Brush;
  record.colour = SysColour(index);
  // Marked as stock so that DeleteObject leaves this shared brush alone.
  record.stock = true;
  return static_cast<HBRUSH>(handle);
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  HGDIOBJ font;
  {
    Device::Lock lock(D().mutex);
    DeviceContext* context = FindDcLocked(dc);
    if (context == nullptr || metrics == nullptr)
      return FALSE;
    font = context->font;
  }
  // Called after the block above has released the lock, since MetricsOf takes it itself. A fifth
  // of the height, rounded down, is descent: the system font's 12 splits into 10 and 2.
  const auto m = verbalyn::device::MetricsOf(static_cast<HFONT>(font));
  *metrics = TEXTMETRICW{m.height, m.height - m.height / 5, m.height / 5, m.width, m.width, FW_NORMAL};
  return TRUE;
}

// All characters are equally wide, so only the count matters and the text is never read: five
// characters of the system font measure 30 x 12. A negative count gives width 0.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  TEXTMETRICW metrics;
  if (size == nullptr || !GetTextMetricsW(dc, &metrics))
    return FALSE;
  (void)text;
  *size = SIZE{metrics.tmAveCharWidth * std::max(0, count), metrics.tmHeight};
  return TRUE;
}

// Returns the colour replaced, for restoring later; 0xFFFFFFFF marks an unknown context.
COLORREF SetTextColor(HDC dc, COLORREF colour) {
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return 0xFFFFFFFF;
  return std::exchange(context->textColour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return 0xFFFFFFFF;
  return std::exchange(context->bkColour, colour);
}

// The mode is stored unchecked; DrawTextW fills the cells' background only for OPAQUE.
int SetBkMode(HDC dc, int mode) {
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return 0;
  return std::exchange(context->bkMode, mode);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr)
    return 0;
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return 0;
  GdiObject* record = FindObjectLocked(brush);
  if (record == nullptr || record->kind != GdiObject::Kind::Brush)
    return 0;
  // A hollow brush paints nothing, yet the call still counts as a success.
  if (!record->hollow)
    FillLocked(*context, *rect, record->colour);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return FALSE;
  GdiObject* brush = FindObjectLocked(context->brush);
  GdiObject* pen = FindObjectLocked(context->pen);
  // The interior leaves a one-pixel border for the pen, even when the pen is hollow. For (0, 0,
  // 10, 5) the brush fills columns 1 to 8 and rows 1 to 3, and the frame's far edges are column 9
  // and row 4.
  if (brush != nullptr && !brush->hollow)
    FillLocked(*context, RECT{left + 1, top + 1, right - 1, bottom - 1}, brush->colour);
  if (pen != nullptr && !pen->hollow) {
    FillLocked(*context, RECT{left, top, right, top + 1}, pen->colour);
    FillLocked(*context, RECT{left, bottom - 1, right, bottom}, pen->colour);
    FillLocked(*context, RECT{left, top, left + 1, bottom}, pen->colour);
    FillLocked(*context, RECT{right - 1, top, right, bottom}, pen->colour);
  }
  return TRUE;
}

// Works in three stages: read the font, break the text into lines, then measure or draw. The
// device lock is not held while breaking lines, so the context is looked up again before drawing.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  if (text == nullptr || rect == nullptr)
    return 0;
  HGDIOBJ font;
  {
    Device::Lock lock(D().mutex);
    DeviceContext* context = FindDcLocked(dc);
    if (context == nullptr)
      return 0;
    font = context->font;
  }
  const auto metrics = verbalyn::device::MetricsOf(static_cast<HFONT>(font));
  bool underline = false;
  auto weight = verbalyn::device::FontWeight::Regular;
  {
    Device::Lock lock(D().mutex);
    if (GdiObject* record = FindObjectLocked(font)) {
      underline = record->font.lfUnderline != 0;
      if (record->font.lfWeight >= FW_BOLD)
        weight = verbalyn::device::FontWeight::Bold;
    }
  }
  const std::u16string_view all(text, count < 0 ? verbalyn::device::TextLength(text)
                                                : static_cast<std::size_t>(count));
  const int width = std::max<LONG>(0, rect->right - rect->left);
  // At least one character per line, so that even a rectangle narrower than a cell makes progress.
  // A width of 100 with 6-pixel cells holds 16.
  const int perLine = std::max(1, width / metrics.width);

  // Break into lines: at line ends, and at the width when asked to.
  std::vector<std::u16string> lines;
  // Line ends are dropped, not turned into blanks, and DT_WORDBREAK has no effect here.
  if (format & DT_SINGLELINE) {
    std::u16string line;
    for (char16_t c : all)
      if (c != u'\r' && c != u'\n')
        line.push_back(c);
    lines.push_back(line);
  } else {
    std::u16string line;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const char16_t c = all[i];
      if (c == u'\r')
        continue;
      if (c == u'\n') {
        lines.push_back(line);
        line.clear();
        continue;
      }
      line.push_back(c);
      // The line is now one character too long. With room for 8, "hello wor" breaks at its last
      // blank: "hello" is finished, the blank vanishes and "wor" starts the next line.
      if ((format & DT_WORDBREAK) && static_cast<int>(line.size()) > perLine) {
        const std::size_t blank = line.find_last_of(u' ');
        std::u16string rest;
        if (blank != std::u16string::npos && blank > 0) {
          rest = line.substr(blank + 1);
          line.resize(blank);
        } else {
          // No blank to break at, or only a leading one: the character just added moves to the
          // next line.
          rest = line.substr(line.size() - 1);
          line.pop_back();
        }
        lines.push_back(line);
        line = rest;
      }
    }
    // Added even when empty, so empty text is one line high and a trailing line end adds another
    // line.
    lines.push_back(line);
  }
  const int height = metrics.height * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    std::size_t longest = 0;
    for (const auto& line : lines)
      longest = std::max(longest, line.size());
    // Only the right and bottom edges change, and nothing is drawn. The lines "hello" and "world"
    // in the system font give 30 x 24.
    rect->right = rect->left + static_cast<LONG>(longest) * metrics.width;
    rect->bottom = rect->top + height;
    return height;
  }
  // Vertical alignment applies to single-line text only: a 12-pixel line centred in a height of 20
  // starts 4 below the top.
  int y = rect->top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = rect->top + (rect->bottom - rect->top - metrics.height) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = rect->bottom - metrics.height;
  Device::Lock lock(D().mutex);
  DeviceContext* context = FindDcLocked(dc);
  if (context == nullptr)
    return 0;
  const std::vector<RECT> covered = CoveredLocked(*context);
  for (const auto& line : lines) {
    const int lineWidth = static_cast<int>(line.size()) * metrics.width;
    int x = rect->left;
    // Text wider than the rectangle gets a negative offset and starts left of it. The rectangle
    // only positions text; clipping comes from the context.
    if (format & DT_CENTER)
      x = rect->left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - lineWidth;
    for (char16_t c : line) {
      const RECT cell{x, y, x + metrics.width, y + metrics.height};
      // The background must come before the glyph, or it would paint over the ink.
      if (context->bkMode == OPAQUE)
        FillLocked(*context, cell, context->bkColour);
      // The glyph cache takes its own lock inside the device lock held here, so a rasteriser must
      // not wait for another thread that needs the device.
      const auto& glyph = verbalyn::device::GlyphFor(c, metrics.width, metrics.height, weight);
      for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
          if (glyph.Inked(column, row))
            PutPixelLocked(*context, x + column, y + row, context->textColour, covered);
      if (underline)
        FillLocked(*context, RECT{x, y + metrics.height - 1, x + metrics.width, y + metrics.height},
                   context->textColour);
      x += metrics.width;
    }
    y += metrics.height;
  }
  return height;
}

// Nothing is loaded: the name's pointer value itself becomes the handle, so equal identifiers give
// equal handles.
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) { return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name)); }

HCURSOR SetCursor(HCURSOR cursor) {
  Device::Lock lock(D().mutex);
  return std::exchange(D().cursor, cursor);
}
