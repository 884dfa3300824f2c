// The shell of the device.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/device_state.h"
#include "platform/dialog_api.h"
#include "platform/host_browser.h"
#include "platform/kernel_objects.h"
#include "platform/shell_api.h"
#include "support/utf_codec.h"

namespace support = verbalyn::support;

// Implements the shell calls on a Linux host: known folders are directories under the device's
// data directory, shortcuts are small text files, and programs are started with posix_spawn.
// Opening a file or address and creating a process both end in the same spawning helper, but only
// process creation keeps the child's pid and reports its exit code through a kernel object.
// Shortcuts written here are read back by the start-up listing, so writer and reader must agree on
// the format. The replaceable file opener is state shared between callers and is guarded by a
// mutex.
extern char** environ;

using verbalyn::device::Device;

namespace {

// Stands for a started program behind the handles CreateProcessW gives out; the thread that waits
// for the child finishes it with the exit code.
class ProcessObject final : public verbalyn::device::WaitableObject {
public:
  pid_t pid = 0;
};

class ShellService {
public:
  explicit ShellService(Device&) {}
  // Held while `opener` is replaced or copied, but not while it runs.
  std::mutex mutex;
  std::function<bool(const std::u16string&)> opener;
};

ShellService& Shell() { return verbalyn::device::ServiceOf<ShellService>(Device::Get()); }

// Maps a folder number to a host path without touching the disk; callers that need the directory
// create it themselves. For an unknown number `path` is left as it was.
[[nodiscard]] bool FolderPath(int folder, std::string& path) {
  const std::string& data = Device::Get().dataDirectory();
  switch (folder) {
  case CSIDL_PERSONAL:
    path = data + "/Documents";
    return true;
  case CSIDL_STARTUP:
    path = data + "/Startup";
    return true;
  case CSIDL_PROGRAMS:
    path = data + "/Programs";
    return true;
  case CSIDL_APPDATA:
    path = data + "/Application Data";
    return true;
  case CSIDL_WINDOWS:
    path = data + "/Windows";
    return true;
  default:
    return false;
  }
}

// Starts a program and forgets it; a thread of its own collects it when it ends.
[[nodiscard]] bool Spawn(const std::vector<std::string>& args, pid_t* started = nullptr) {
  if (args.empty())
    return false;
  std::string program;
  if (!verbalyn::device::FindExecutable(args[0], program))
    return false;
  std::vector<char*> argv;
  // The pointers borrow the strings in `args`, which stay alive through the spawn call. argv[0]
  // keeps the name as the caller gave it, while `program` holds the path that was found.
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn finds the end of the arguments by this null.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // A caller that asks for the pid takes over the wait, as CreateProcessW does. Waiting here as
  // well would let two threads compete for one child, and the loser would miss the exit status.
  if (started != nullptr)
    *started = pid;
  else
    std::thread([pid] {
      int status = 0;
      ::waitpid(pid, &status, 0);
    }).detach();
  return true;
}

// Splits at blanks and tabs outside double quotes and drops the quotes themselves: `a "b c" x"y
// z"` gives `a`, `b c` and `xy z`. An unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // `any` tells an empty quoted word from no word at all: `""` yields one empty argument, while a
  // run of blanks yields none.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any)
        words.push_back(word);
      word.clear();
      any = false;
    } else {
      word.push_back(c);
      any = true;
    }
  }
  if (any)
    words.push_back(word);
  return words;
}

std::string Narrow(LPCWSTR text) {
  return text != nullptr ? *support::Utf16ToUtf8(text, support::Malformed::KeepSurrogates) : std::string();
}

// One static object that is not destroyed by its reference count, hence the constant 1. Blocks
// must go back through Free, which pairs with the malloc in Alloc.
class ShellAllocator final : public IMalloc {
public:
  void* Alloc(std::size_t bytes) override { return std::malloc(bytes); }
  void Free(void* block) override { std::free(block); }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
};

ShellAllocator g_allocator;

} // namespace

namespace verbalyn::device {

// An empty function brings back the default, because ShellExecuteEx uses the opener only when one
// is set.
void SetFileOpener(std::function<bool(const std::u16string& path)> opener) {
  std::lock_guard guard(Shell().mutex);
  Shell().opener = std::move(opener);
}

// Reads digits, '#', then the target, quoted or not: `17#"/Programs/a.exe"` gives
// `/Programs/a.exe`. The number must be digits but is not compared with the target's length. A
// file that cannot be opened reads as empty text, has no '#', and so gives an empty result.
std::u16string ReadShortcut(const std::u16string& shortcutPath) {
  std::string host;
  if (!ToHostPath(shortcutPath.c_str(), host))
    return {};
  std::ifstream in(host, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0)
    return {};
  for (std::size_t i = 0; i < hash; ++i)
    if (text[i] < '0' || text[i] > '9')
      return {};
  std::string target = text.substr(hash + 1);
  // Line ends go first; otherwise the closing quote would not be the last character and the quotes
  // would stay.
  while (!target.empty() && (target.back() == '\n' || target.back() == '\r'))
    target.pop_back();
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
    target = target.substr(1, target.size() - 2);
  return *support::Utf8ToUtf16(target, support::Malformed::Replace);
}

std::vector<std::u16string> StartupPrograms() {
  std::string folder;
  static_cast<void>(FolderPath(CSIDL_STARTUP, folder)); // a folder every device has
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".lnk")
      names.push_back(entry.path().string());
  // Directory iteration has no defined order, so sorting is what makes the start order repeatable.
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> programs;
  for (const auto& name : names)
    if (auto target = ReadShortcut(*support::Utf8ToUtf16(name, support::Malformed::Replace)); !target.empty())
      programs.push_back(std::move(target));
  return programs;
}

} // namespace verbalyn::device

// The module handle is ignored. A path set on the device wins; otherwise the running executable's
// own link under /proc is used.
DWORD GetModuleFileNameW(HMODULE, LPWSTR path, DWORD capacity) {
  if (path == nullptr || capacity == 0)
    return 0;
  if (const std::string& own = Device::Get().modulePath(); !own.empty())
    return static_cast<DWORD>(verbalyn::device::CopyText(
        *support::Utf8ToUtf16(own, support::Malformed::Replace), path, static_cast<int>(capacity)));
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    path[0] = 0;
    return 0;
  }
  const std::u16string wide = *support::Utf8ToUtf16(exe.string(), support::Malformed::Replace);
  return static_cast<DWORD>(verbalyn::device::CopyText(wide, path, static_cast<int>(capacity)));
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
  std::string host;
  if (path == nullptr || !FolderPath(folder, host))
    return FALSE;
  // The device's folders always exist, as they do on a phone; `create` has nothing left to do.
  (void)create;
  std::error_code error;
  std::filesystem::create_directories(host, error);
  // The call takes no capacity, so the caller's buffer must hold 260 units.
  verbalyn::device::CopyText(*support::Utf8ToUtf16(host, support::Malformed::Replace), path, 260);
  return TRUE;
}

HRESULT SHGetMalloc(LPMALLOC* allocator) {
  if (allocator == nullptr)
    return E_INVALIDARG;
  *allocator = &g_allocator;
  return S_OK;
}

// The item list is really the folder's path as zero-terminated UTF-16 in one allocator block;
// ITEMIDLIST only hides that. `*list` is null after every failure past the first check.
HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (list == nullptr)
    return E_INVALIDARG;
  *list = nullptr;
  std::string host;
  if (!FolderPath(folder, host))
    return E_FAIL;
  std::error_code error;
  std::filesystem::create_directories(host, error);
  const std::u16string wide = *support::Utf8ToUtf16(host, support::Malformed::Replace);
  auto* block = static_cast<WCHAR*>(g_allocator.Alloc((wide.size() + 1) * sizeof(WCHAR)));
  if (block == nullptr)
    return E_OUTOFMEMORY;
  std::memcpy(block, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  *list = reinterpret_cast<LPITEMIDLIST>(block);
  return S_OK;
}

// Reads the block back as text, so it works only on lists made by SHGetSpecialFolderLocation.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path) {
  if (list == nullptr || path == nullptr)
    return FALSE;
  verbalyn::device::CopyText(reinterpret_cast<const WCHAR*>(list), path, 260);
  return path[0] != 0 ? TRUE : FALSE;
}

BOOL SHCreateShortcut(LPWSTR shortcutPath, LPWSTR target) {
  std::string host, targetText;
  if (target == nullptr || !verbalyn::device::ToHostPath(shortcutPath, host) ||
      !verbalyn::device::ToHostPath(target, targetText))
    return FALSE;
  // The length written before '#' counts the quotes: a 15-character path gives 17. The target is
  // stored as a host path, already translated.
  const std::string quoted = "\"" + targetText + "\"";
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << quoted.size() << "#" << quoted;
  out.close();
  return out.good() ? TRUE : FALSE;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (info == nullptr || info->lpFile == nullptr)
    return FALSE;
  if (info->lpVerb != nullptr && info->lpVerb[0] != 0 && std::u16string_view(info->lpVerb) != u"open") {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string file(info->lpFile);
  // rfind with position 0 tests only the start of the text, and the match is case-sensitive.
  const bool web = file.rfind(u"http://", 0) == 0 || file.rfind(u"https://", 0) == 0;
  if (web) {
    const std::string browser = verbalyn::device::HostBrowserCommand();
    std::string url;
    for (char16_t c : file)
      url.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    // The address is passed as one argument with no command shell between, so characters such as
    // '&' reach the browser unchanged.
    return !browser.empty() && Spawn({browser, url}) ? TRUE : FALSE;
  }
  std::function<bool(const std::u16string&)> opener;
  {
    // The opener is copied under the lock and called after it is released; an opener that calls
    // SetFileOpener or ShellExecuteEx would otherwise block on this non-recursive mutex.
    std::lock_guard guard(Shell().mutex);
    opener = Shell().opener;
  }
  if (opener)
    return opener(file) ? TRUE : FALSE;
  std::string host;
  if (!verbalyn::device::ToHostPath(info->lpFile, host) || !std::filesystem::exists(host)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return Spawn({"xdg-open", host}) ? TRUE : FALSE;
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                    DWORD, LPVOID, LPCWSTR, STARTUPINFOW*, PROCESS_INFORMATION* process) {
  std::vector<std::string> args;
  // Without an application name, the first word of the command line names the program.
  if (application != nullptr && application[0] != 0)
    args.push_back(Narrow(application));
  for (auto& word : SplitCommandLine(Narrow(commandLine)))
    args.push_back(std::move(word));
  pid_t pid = 0;
  // Every failure to start, an empty argument list included, is reported as a missing file.
  if (!Spawn(args, &pid)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  auto object = std::make_shared<ProcessObject>();
  object->pid = pid;
  // The thread shares ownership of the object, so the object outlives the caller's handles if
  // those are closed before the child ends.
  std::thread([pid, object] {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status of its own and is reported as 1.
    object->Finish(WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1);
  }).detach();
  if (process != nullptr) {
    // Both handles stand for the same object, so the thread handle finishes together with the
    // process.
    process->hProcess = verbalyn::device::Kernel().Add(object);
    process->hThread = verbalyn::device::Kernel().Add(object);
    process->dwProcessId = static_cast<DWORD>(pid);
    process->dwThreadId = 0;
  }
  return TRUE;
}

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  // The caller must fill in the size first; any other value is refused and nothing is written.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW))
    return FALSE;
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 20;
  info->dwBuildNumber = 1081;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return TRUE;
}
