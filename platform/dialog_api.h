// Dialogs from templates run in their own modal loop, message boxes, the phone shell's dialog
// services (full-screen dialogs, soft-key menu bars, the Back key) and the string helpers the
// program formats its texts with.
#pragma once

#include "platform/resource_api.h"
#include "platform/types.h"

constexpr INT_PTR IDOK = 1;
constexpr INT_PTR IDCANCEL = 2;
constexpr INT_PTR IDABORT = 3;
constexpr INT_PTR IDRETRY = 4;
constexpr INT_PTR IDIGNORE = 5;
constexpr INT_PTR IDYES = 6;
constexpr INT_PTR IDNO = 7;
constexpr WORD IDC_STATIC = 0xFFFF;

constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;

// Runs the dialog modally: WM_INITDIALOG gets `param`, and the answer is what EndDialog gave.
// -1 when the dialog cannot be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE module, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
// Handles the dialog keys of a message meant for `dialog` or its controls: Up and Down move
// between the controls, Action is IDOK. TRUE when the message was taken.
BOOL IsDialogMessageW(HWND dialog, MSG* message);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels, from the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
// Shows the box above every other window and waits for the answer: IDOK, IDYES, IDNO or IDCANCEL.
// The left soft key (or Action) gives the first answer, the right soft key the second, Back the
// "no" or "cancel" answer where there is one.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The phone shell.
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0008;

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
};
// The size the record has on the phone's own processor; accepted beside sizeof(SHMENUBARINFO).
constexpr DWORD SHMENUBARINFO_PHONE_SIZE = 36;

constexpr UINT SHCMBM_OVERRIDEKEY = 0x0593;
constexpr WORD SHMBOF_NODEFAULT = 0x0001;
constexpr WORD SHMBOF_NOTIFY = 0x0002;

constexpr UINT TB_SETBUTTONINFO = 0x0440;
constexpr UINT TB_GETBUTTONINFO = 0x043F;
constexpr DWORD TBIF_TEXT = 0x0002;
constexpr DWORD TBIF_STATE = 0x0004;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr WORD TBSTYLE_DROPDOWN = 0x0008;
constexpr WORD TBSTYLE_AUTOSIZE = 0x0010;
constexpr WORD I_IMAGENONE = 0xFFFE;
constexpr WORD NOMENU = 0xFFFF;

struct TBBUTTONINFOW {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;
  int cchText;
};

using TBBUTTONINFO = TBBUTTONINFOW;

// Height of the soft-key bar at the bottom of the screen.
constexpr int kMenuBarHeight = 26;

BOOL SHInitDialog(SHINITDLGINFO* info);
// Makes the soft-key bar from the module's RCDATA menu-bar resource: the menu's number, the
// number of buttons, then per button seven words (image, command, state, style, label string,
// 0, popup position in the menu or NOMENU). FALSE when the resource is missing or malformed.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// Hands the Back key (or another key a dialog received as WM_HOTKEY) to the focus window.
BOOL SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);
BOOL SHInitExtraControls();

// Strings.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
// Formats into `capacity` units at most, the terminator included; the text is cut to fit.
int wnsprintfW(LPWSTR buffer, int capacity, LPCWSTR format, ...);
HRESULT StringCchCopyW(LPWSTR destination, std::size_t capacity, LPCWSTR source);
HRESULT StringCchCopyNW(LPWSTR destination, std::size_t capacity, LPCWSTR source, std::size_t count);
HRESULT StringCchCatW(LPWSTR destination, std::size_t capacity, LPCWSTR source);
HRESULT StringCchPrintfW(LPWSTR destination, std::size_t capacity, LPCWSTR format, ...);
std::size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* destination, const WCHAR* source);
WCHAR* wcscat(WCHAR* destination, const WCHAR* source);
int wcscmp(const WCHAR* a, const WCHAR* b);
const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part);
WCHAR* wcsstr(WCHAR* text, const WCHAR* part);
const WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
WCHAR* wcsrchr(WCHAR* text, WCHAR c);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, std::size_t count);
WCHAR* _wcslwr(WCHAR* text);
long _wtol(const WCHAR* text);

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007A);
constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }
