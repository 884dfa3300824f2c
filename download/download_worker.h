// The transfer worker: one thread at a time runs one DownloadFile for the download dialog, so
// that the dialog keeps pumping (and can be cancelled) while the file comes.
#pragma once

#include <memory>

#include "download/download_connection.h"

namespace verbalyn {

// Clears `cancelRequested`, takes `fileName` and its `expectedSize` (see DownloadFile) and starts
// DownloadWorker on a thread of its own, which shares ownership of the connection; true when the
// thread started.
[[nodiscard]] bool StartDownloadWorker(const std::shared_ptr<DownloadConnection>& connection,
                                       LPCWSTR fileName, DWORD expectedSize, Progress progress);

// The thread's procedure: DownloadFile, `localPath` emptied when it fails, `workerThreadId`
// cleared, then DLM_DOWNLOADDONE posted to the dialog if it is still there. Ends with 0.
DWORD DownloadWorker(LPVOID connection);

} // namespace verbalyn
