// The shell: the module's own path, special folders (on this device, folders under its data
// directory), shortcut files, opening files and web addresses, starting processes, the system's
// version.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_api.h"
#include "platform/types.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity);

constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_WINDOWS = 0x0024;

// The folder's path (created when `create` is set); FALSE for a folder the device does not have.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// The shell's allocator, and item lists that stand for a folder.
class IMalloc {
public:
  virtual void* Alloc(std::size_t bytes) = 0;
  virtual void Free(void* block) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  virtual ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

HRESULT SHGetMalloc(LPMALLOC* allocator);
// The item list comes from the shell's allocator and is freed through it.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path);
// Writes the shortcut file `shortcutPath` that starts `target`.
BOOL SHCreateShortcut(LPWSTR shortcutPath, LPWSTR target);

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
// "open" (or no verb): a web address goes to the host's browser; a file goes to the device's
// installer. FALSE when there is none or it refused.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

struct STARTUPINFOW {
  DWORD cb;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
// Starts `application` (searched on $PATH when it has no '/'), with the blank-separated words of
// `commandLine` (double quotes group words) as its arguments.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES* processSecurity,
                    SECURITY_ATTRIBUTES* threadSecurity, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR directory, STARTUPINFOW* startup, PROCESS_INFORMATION* process);

constexpr DWORD VER_PLATFORM_WIN32_CE = 3;
struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
BOOL GetVersionExW(OSVERSIONINFOW* info);

namespace verbalyn::device {
// What opens a file handed to ShellExecuteEx: answers whether it took the file. By default the
// host's xdg-open, for a file that exists.
void SetFileOpener(std::function<bool(const std::u16string& path)> opener);
// The target a shortcut file starts, or empty when the file is no shortcut.
std::u16string ReadShortcut(const std::u16string& shortcutPath);
// What the device starts when it restarts: the targets of the shortcuts in its start-up folder,
// in the order of their file names.
std::vector<std::u16string> StartupPrograms();
} // namespace verbalyn::device
