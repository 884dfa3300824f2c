// Files, searches and threads of the device.
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/device_state.h"
#include "platform/file_api.h"
#include "platform/kernel_objects.h"
#include "platform/window_api.h"
#include "support/utf_codec.h"

namespace support = verbalyn::support;

using verbalyn::device::Kernel;
using verbalyn::device::KernelObject;

namespace {

// One value per thread, so a failure on one thread does not overwrite what another is about to
// read.
thread_local DWORD tl_lastError = 0;

// Owns the descriptor and closes it when the last reference goes, which also covers the early
// returns in CreateFileW.
class FileObject final : public KernelObject {
public:
  explicit FileObject(int fd) : fd(fd) {}
  ~FileObject() override { ::close(fd); } // closing releases the lock
  int fd;
};

// The whole result of a search, collected by FindFirstFileW. Files that appear later are not seen
// by FindNextFileW.
class SearchObject final : public KernelObject {
public:
  std::vector<WIN32_FIND_DATAW> entries;
  // Index of the entry that FindNextFileW hands out next.
  std::size_t next = 0;
};

// Adds nothing to WaitableObject, which carries the finishing, the waiting and the exit code.
class ThreadObject final : public verbalyn::device::WaitableObject {};

// Takes the errno of a call that has just failed; another call in between could change it. Values
// not listed become ERROR_WRITE_FAULT, whatever the operation was.
DWORD FromErrno(int error) {
  switch (error) {
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
    return ERROR_PATH_NOT_FOUND;
  case EACCES:
  case EPERM:
  case EISDIR:
  case EROFS:
    return ERROR_ACCESS_DENIED;
  case EEXIST:
    return ERROR_FILE_EXISTS;
  case EWOULDBLOCK:
    return ERROR_SHARING_VIOLATION;
  case ENOMEM:
    return ERROR_OUTOFMEMORY;
  default:
    return ERROR_WRITE_FAULT;
  }
}

// The record is cleared first, so the time fields stay zero. The size is split into two halves: 5
// GiB is 0x140000000, giving 1 in the high part and 0x40000000 in the low part.
void Fill(WIN32_FIND_DATAW& data, const std::string& name, const struct stat& info) {
  data = WIN32_FIND_DATAW{};
  data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  const auto size = static_cast<unsigned long long>(info.st_size);
  data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  verbalyn::device::CopyText(*support::Utf8ToUtf16(name, support::Malformed::Replace), data.cFileName, 260);
}

} // namespace

DWORD GetLastError() { return tl_lastError; }
void SetLastError(DWORD error) { tl_lastError = error; }

// Opens, refuses directories, locks, and only then empties the file. The security, flags and
// template arguments are ignored.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES*, DWORD creation, DWORD,
                   HANDLE) {
  std::string host;
  if (!verbalyn::device::ToHostPath(path, host)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int flags = O_CLOEXEC;
  const bool reads = (access & GENERIC_READ) != 0;
  const bool writes = (access & GENERIC_WRITE) != 0;
  // With neither access bit the file is opened for reading.
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (creation) {
  case CREATE_NEW:
    // O_EXCL makes the open fail on an existing file, which FromErrno reports as
    // ERROR_FILE_EXISTS.
    flags |= O_CREAT | O_EXCL;
    break;
  case CREATE_ALWAYS:
  case OPEN_ALWAYS:
    // CREATE_ALWAYS gets no O_TRUNC here, because that would empty the file before the lock is
    // held; ftruncate does it below.
    flags |= O_CREAT;
    break;
  case OPEN_EXISTING:
  case TRUNCATE_EXISTING:
    break;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const int fd = ::open(host.c_str(), flags, 0644);
  if (fd < 0) {
    SetLastError(FromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // Wrapped at once, so each return below closes the descriptor and drops any lock with it.
  auto file = std::make_shared<FileObject>(fd);
  struct stat info {};
  // A directory can be opened read-only without an error, so it has to be turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // The lock is taken before anything is emptied, so a refused opener changes nothing.
  if (::flock(fd, (shareMode == 0 ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    // Share mode 0 asks for an exclusive lock and any other value for a shared one, so sharing
    // openers coexist. An flock lock belongs to the opened description, so a second open in this
    // process clashes just as one in another process would. LOCK_NB makes the clash fail at once,
    // without waiting.
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // Only with write access, since ftruncate refuses a read-only descriptor; without it the
  // contents stay.
  if ((creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING) && writes && ::ftruncate(fd, 0) != 0) {
    SetLastError(FromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // Success clears the error, so it does not tell whether the file existed before.
  SetLastError(0);
  return Kernel().Add(std::move(file));
}

// The return value is only the low half: a file of 4 GiB plus 10 bytes returns 10 and puts 1 in
// sizeHigh, so a caller passing null loses the upper part.
DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  auto file = Kernel().Find<FileObject>(handle);
  struct stat info {};
  if (!file || ::fstat(file->fd, &info) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<unsigned long long>(info.st_size);
  if (sizeHigh != nullptr)
    *sizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

// Repeats the read until the request is filled or the file ends, because one read may bring less.
// With 30 bytes left and 100 asked for, it gets 30, then 0, and returns TRUE with a count of 30.
// At the end of the file that is TRUE with 0. After an error the count stays 0.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
  if (read != nullptr)
    *read = 0;
  auto file = Kernel().Find<FileObject>(handle);
  if (!file || (buffer == nullptr && toRead > 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD done = 0;
  while (done < toRead) {
    const ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, toRead - done);
    // A signal interrupted the call before any data was moved, so it is simply repeated.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      SetLastError(FromErrno(errno));
      return FALSE;
    }
    if (n == 0)
      break;
    done += static_cast<DWORD>(n);
  }
  if (read != nullptr)
    *read = done;
  return TRUE;
}

// Goes on after partial writes until everything is out. On failure, unlike ReadFile, it reports
// how many bytes were written before the error.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
  if (written != nullptr)
    *written = 0;
  auto file = Kernel().Find<FileObject>(handle);
  if (!file || (buffer == nullptr && toWrite > 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD done = 0;
  while (done < toWrite) {
    const ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, toWrite - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      SetLastError(FromErrno(errno));
      if (written != nullptr)
        *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written != nullptr)
    *written = done;
  return TRUE;
}

// Serves files, searches and threads alike. It removes only the table's reference: a running
// thread keeps its own and is not stopped.
BOOL CloseHandle(HANDLE object) {
  if (!Kernel().Remove(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  std::string host;
  if (!verbalyn::device::ToHostPath(path, host) || ::unlink(host.c_str()) != 0) {
    // An empty host path is taken to mean that the conversion failed and no system call ran; errno
    // is used only otherwise.
    SetLastError(host.empty() ? ERROR_INVALID_PARAMETER : FromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  std::string hostFrom, hostTo;
  if (!verbalyn::device::ToHostPath(from, hostFrom) || !verbalyn::device::ToHostPath(to, hostTo)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat info {};
  // rename would silently replace the target, so without the flag its existence is checked first.
  // lstat also counts a symbolic link whose target is gone.
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && ::lstat(hostTo.c_str(), &info) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  // The replacement is atomic but works only within one file system; a move across two fails.
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    SetLastError(FromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Makes only the last component: a missing parent gives ERROR_FILE_NOT_FOUND, an existing
// directory ERROR_FILE_EXISTS.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
  std::string host;
  if (!verbalyn::device::ToHostPath(path, host) || ::mkdir(host.c_str(), 0755) != 0) {
    SetLastError(host.empty() ? ERROR_INVALID_PARAMETER : FromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string host;
  struct stat info {};
  if (!verbalyn::device::ToHostPath(path, host) || ::stat(host.c_str(), &info) != 0)
    return INVALID_FILE_ATTRIBUTES;
  // stat follows symbolic links, so a link to a directory is reported as a directory.
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* found) {
  std::string host;
  if (found == nullptr || !verbalyn::device::ToHostPath(pattern, host)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::size_t slash = host.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
  const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  auto search = std::make_shared<SearchObject>();
  // A plain name needs no listing; one stat tells whether it exists.
  if (name.find_first_of("*?") == std::string::npos) {
    struct stat info {};
    if (::stat(host.c_str(), &info) == 0) {
      search->entries.emplace_back();
      Fill(search->entries.back(), name, info);
    }
  } else if (DIR* listing = ::opendir(dir.c_str())) {
    while (dirent* entry = ::readdir(listing)) {
      const std::string entryName = entry->d_name;
      // With flags 0 the match is case-sensitive and * also takes names that begin with a dot.
      if (entryName == "." || entryName == ".." || ::fnmatch(name.c_str(), entryName.c_str(), 0) != 0)
        continue;
      struct stat info {};
      // An entry that has vanished since it was listed, or a link without a target, is left out.
      if (::stat((dir + "/" + entryName).c_str(), &info) != 0)
        continue;
      search->entries.emplace_back();
      Fill(search->entries.back(), entryName, info);
    }
    ::closedir(listing);
  }
  // A directory that cannot be opened ends here too, as if nothing had matched.
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *found = search->entries[0];
  // Entry 0 has just been handed out through found.
  search->next = 1;
  return Kernel().Add(std::move(search));
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* found) {
  auto search = Kernel().Find<SearchObject>(handle);
  if (!search || found == nullptr)
    return FALSE;
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  *found = search->entries[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  // The type check keeps the handle of a file or thread from being closed through this call.
  if (!Kernel().Find<SearchObject>(search))
    return FALSE;
  return CloseHandle(search);
}

HANDLE CreateThread(SECURITY_ATTRIBUTES*, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId) {
  if (start == nullptr)
    return nullptr;
  auto object = std::make_shared<ThreadObject>();
  std::promise<DWORD> started;
  auto id = started.get_future();
  // The thread holds its own reference to the object, so it can finish even after the handle has
  // been closed. It publishes its id before calling start.
  std::thread([object, start, parameter, &started] {
    started.set_value(GetCurrentThreadId());
    object->Finish(start(parameter));
  }).detach();
  // Blocks until the new thread runs, because its id is known only there. The routine may already
  // be at work, or done, before the handle is returned.
  const DWORD assigned = id.get();
  if (threadId != nullptr)
    *threadId = assigned;
  return Kernel().Add(object);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // Only waitable objects are found, so a file or search handle gives WAIT_FAILED.
  auto object = Kernel().Find<verbalyn::device::WaitableObject>(handle);
  if (!object)
    return WAIT_FAILED;
  return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto object = Kernel().Find<verbalyn::device::WaitableObject>(handle);
  if (!object || exitCode == nullptr)
    return FALSE;
  return object->ExitCode(*exitCode) ? TRUE : FALSE;
}
