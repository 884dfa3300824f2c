// The device's basic types: integer widths, UTF-16 text units, handles and the records its calls
// exchange. Pointer-sized where a pointer may travel (message parameters, results, user data).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using HRESULT = LONG;

// Calling-convention words of the phone's processor; nothing on this one.
#define CALLBACK
#define WINAPI
#define APIENTRY

// BOOL is a plain int, and some calls answer more than these two values (GetMessageW can answer
// -1), so compare with FALSE rather than testing for equality with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque: each kind is its own pointer type, so that a window can't be passed where a
// menu is expected. The values are numbers handed out by the device and never dereferenced.
struct DeviceWindowHandle;
struct DeviceMenuHandle;
struct DeviceInstanceHandle;
struct DeviceDcHandle;
// The drawing objects are complete types with a common base, unlike the other handle kinds. That
// lets an HFONT, HBRUSH, HPEN or HBITMAP convert to HGDIOBJ without a cast, while going back needs
// one.
struct DeviceGdiObject {};
struct DeviceFontHandle : DeviceGdiObject {};
struct DeviceBrushHandle : DeviceGdiObject {};
struct DevicePenHandle : DeviceGdiObject {};
struct DeviceBitmapHandle : DeviceGdiObject {};
struct DeviceHookHandle;
struct DeviceKeyHandle;
struct DeviceCursorHandle;
struct DeviceIconHandle;
struct DeviceResourceHandle;

using HWND = DeviceWindowHandle*;
using HMENU = DeviceMenuHandle*;
using HINSTANCE = DeviceInstanceHandle*;
using HMODULE = HINSTANCE;
using HDC = DeviceDcHandle*;
using HGDIOBJ = DeviceGdiObject*;
using HFONT = DeviceFontHandle*;
using HBRUSH = DeviceBrushHandle*;
using HPEN = DevicePenHandle*;
using HBITMAP = DeviceBitmapHandle*;
using HHOOK = DeviceHookHandle*;
using HKEY = DeviceKeyHandle*;
using HCURSOR = DeviceCursorHandle*;
using HICON = DeviceIconHandle*;
using HRSRC = DeviceResourceHandle*;
using HANDLE = void*;
using HLOCAL = HANDLE;
using HGLOBAL = HANDLE;

// Takes a pointer-sized value so that a WPARAM or LPARAM can be passed whole; bits above the low
// 32 are ignored by both halves. 0x00120034 splits into LOWORD 0x0034 and HIWORD 0x0012. The
// halves are unsigned, so a coordinate of -5 reads as 0xFFFB until it is cast to SHORT.
constexpr WORD LOWORD(DWORD_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR value) { return static_cast<BYTE>(value & 0xFF); }
// Each half is widened to DWORD before the shift; a bare WORD would be promoted to int, and a high
// half of 0x8000 or more would then shift into the sign bit.
constexpr DWORD MAKELONG(WORD low, WORD high) {
  return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
// The packed DWORD is widened without sign extension: where LPARAM has 64 bits, a high word of
// 0xFFFF gives 0xFFFF0000, a positive number.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return static_cast<LRESULT>(MAKELONG(low, high)); }
// Red sits in the lowest byte and blue in the third: RGB(0x12, 0x34, 0x56) is 0x00563412. The top
// byte stays 0.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource or class named by number instead of by text.
inline LPWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }
inline LPWSTR MAKEINTRESOURCE(WORD id) { return MAKEINTRESOURCEW(id); }
// A value that fits 16 bits is a number and must not be read as text. Null passes this test too,
// so callers that treat null differently check for it first.
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

// The right and bottom edges lie just outside the rectangle, so the width is right - left and two
// rectangles that merely touch share no pixel.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);

// RegisterClassW refuses a record without lpfnWndProc or lpszClassName. It copies what it keeps,
// the name included, so the record may be a local of the caller.
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// Height stands before width and y before x, so a positional initialiser has to follow that order.
// WM_CREATE's lParam points to this record, which lives only as long as the CreateWindowExW call;
// a procedure must copy what it wants to keep.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};

struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};

// SendInput is told the size of this record and takes nothing when it is wrong, so callers should
// pass sizeof(INPUT) and not a number.
struct INPUT {
  DWORD type;
  KEYBDINPUT ki;
};

// What a low-level keyboard hook is handed with each event.
struct KBDLLHOOKSTRUCT {
  DWORD vkCode;
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
