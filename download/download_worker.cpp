// The transfer worker's thread.
#include "download/download_worker.h"

#include "download/download_messages.h"
#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/window_api.h"

namespace verbalyn {

namespace {

using SharedConnection = std::shared_ptr<DownloadConnection>;

// `workerThreadId` while the thread is being made: the worker may end before CreateThread has
// answered its id, and must then not be seen as running.
constexpr DWORD kStarting = 0xFFFFFFFF;

} // namespace

bool StartDownloadWorker(const SharedConnection& connection, LPCWSTR fileName, DWORD expectedSize,
                         Progress progress) {
  DownloadConnection& shared = *connection;
  shared.workerThreadId = kStarting;
  shared.cancelRequested = false;
  StringCchCopyW(shared.fileName, kPathCapacity, fileName);
  shared.expectedSize = expectedSize;
  shared.progress = progress;
  auto owner = std::make_unique<SharedConnection>(connection);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, DownloadWorker, owner.get(), 0, &id);
  if (thread == nullptr) {
    shared.workerThreadId = 0;
    return false;
  }
  owner.release(); // the thread's now
  DWORD expected = kStarting;
  shared.workerThreadId.compare_exchange_strong(expected, id);
  CloseHandle(thread);
  return true;
}

DWORD DownloadWorker(LPVOID parameter) {
  const std::unique_ptr<SharedConnection> owner(static_cast<SharedConnection*>(parameter));
  DownloadConnection& connection = **owner;
  if (!DownloadFile(connection, connection.fileName, connection.expectedSize, connection.progress))
    connection.localPath[0] = 0;
  connection.workerThreadId = 0;
  if (IsWindow(connection.dialogWindow))
    PostMessageW(connection.dialogWindow, DLM_DOWNLOADDONE, 0, 0);
  return 0;
}

} // namespace verbalyn
