// The connection to the maker's download server: the connection manager's route to it, one
// Internet handle with the device's web proxy and the program's user agent, and transfers of
// single files from the server's download folder into the documents folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/network_api.h"
#include "platform/types.h"
#include "settings/language_entry.h"

namespace verbalyn {

inline constexpr DWORD kConnectionTimeout = 25000; // ms, for the route to the server
inline constexpr DWORD kTransferBufferSize = 2048; // bytes of one read
inline constexpr int kProgressInterval = 5;        // reads between progress texts
// How far a transfer may pass the size the catalogue states before it is taken for a server
// that sends without end: this many bytes, or a tenth of the size where that is more.
inline constexpr std::uint64_t kOversizeMargin = 1024 * 1024;

enum class Progress { Hidden, Shown };

// Made by the download dialog when it opens. Two threads use it: the dialog's (everything but the
// transfers) and at most one worker (one transfer: the catalogue or a dictionary); the worker
// shares ownership, so the record outlives a dialog that goes away while it runs.
struct DownloadConnection {
  DownloadConnection(std::u16string serverUrl, std::u16string folderUrl, HWND dialogWindow);
  // CloseInternetHandle, then the connection manager's route is given back.
  ~DownloadConnection();
  DownloadConnection(const DownloadConnection&) = delete;
  DownloadConnection& operator=(const DownloadConnection&) = delete;

  std::atomic<DWORD> workerThreadId{0}; // the running worker; 0 when none
  std::atomic<HINTERNET> internet{nullptr};
  HANDLE route = nullptr; // the connection manager's connection
  std::u16string serverUrl;
  std::u16string folderUrl;
  WCHAR fileName[kPathCapacity] = {}; // what the worker transfers
  DWORD expectedSize = 0;             // its size as the catalogue states it; 0: not known
  Progress progress = Progress::Hidden;
  // The last transfer's file; empty when it failed or was cancelled. The worker writes it before
  // it posts its end, and the dialog reads it only after that message.
  WCHAR localPath[kPathCapacity] = {};
  std::atomic<bool> cancelRequested{false};
  HWND dialogWindow = nullptr;
};

// Opens the Internet handle once: the connection manager maps `serverUrl` to a network and
// establishes it within kConnectionTimeout; the proxy it reports (none: direct access) and the
// user agent "QUORVANE: major.build" go to InternetOpenW. True when the handle is open.
[[nodiscard]] bool OpenInternetHandle(DownloadConnection& connection);

// Transfers `fileName` (a plain file name, see IsPlainFileName) from `folderUrl` into the
// documents folder, naming the file in `localPath`. Reads of kTransferBufferSize bytes; with
// Progress::Shown every fifth read sets "File: <name>\nDownloaded so far <n> KB" in the dialog's
// control 1026. False, with `localPath` empty and no file left, when the name is not plain, the
// documents folder is unknown, the URL cannot be opened (no server, or an error status), a read
// fails midway, more comes than `expectedSize` (unless 0) and kOversizeMargin, or
// `cancelRequested` is set at any time; cancelling stops the transfer at its next read.
[[nodiscard]] bool DownloadFile(DownloadConnection& connection, LPCWSTR fileName, DWORD expectedSize,
                                Progress progress);

// Requests the running worker (if any) to stop and closes the Internet handle.
void CloseInternetHandle(DownloadConnection& connection);

} // namespace verbalyn
