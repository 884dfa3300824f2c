// The connection manager's route, the Internet handle and single-file transfers.
#include "download/download_connection.h"

#include <algorithm>
#include <array>

#include "download/catalogue.h"
#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/gdi_api.h"
#include "platform/shell_api.h"
#include "platform/window_api.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"
#include "settings/registry_values.h"

namespace verbalyn {

namespace {

constexpr std::size_t kProxyNameCapacity = 256;

void ShowProgress(const DownloadConnection& connection, LPCWSTR fileName, DWORD bytes) {
  WCHAR format[kPathCapacity] = {};
  LoadStringW(ModuleInstance(), IDS_DOWNLOAD_PROGRESS, format, kPathCapacity);
  WCHAR text[2 * kPathCapacity] = {};
  StringCchPrintfW(text, 2 * kPathCapacity, format, fileName, static_cast<int>(bytes / 1024));
  HWND control = GetDlgItem(connection.dialogWindow, IDC_DOWNLOAD_PROGRESS);
  SetWindowTextW(control, text);
  UpdateWindow(control);
}

// The program's user agent: the system's major version and its build number (not its minor
// version).
std::u16string UserAgent() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version))
    version = OSVERSIONINFOW{};
  WCHAR agent[64] = {};
  StringCchPrintfW(agent, 64, u"QUORVANE: %d.%d", static_cast<int>(version.dwMajorVersion),
                   static_cast<int>(version.dwBuildNumber));
  return agent;
}

// What a transfer that did not end with a whole file leaves: nothing.
void RemoveLocalFile(DownloadConnection& connection) {
  if (connection.localPath[0] != 0)
    DeleteFileW(connection.localPath);
  connection.localPath[0] = 0;
}

} // namespace

DownloadConnection::DownloadConnection(std::u16string serverUrl, std::u16string folderUrl, HWND dialogWindow)
    : serverUrl(std::move(serverUrl)), folderUrl(std::move(folderUrl)), dialogWindow(dialogWindow) {}

DownloadConnection::~DownloadConnection() {
  CloseInternetHandle(*this);
  if (route != nullptr)
    ConnMgrReleaseConnection(route, 0);
}

bool OpenInternetHandle(DownloadConnection& connection) {
  if (connection.internet != nullptr)
    return true;
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof info;
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  DWORD index = 0;
  if (FAILED(ConnMgrMapURL(connection.serverUrl.c_str(), &info.guidDestNet, &index)))
    return false;
  HANDLE route = nullptr;
  DWORD status = 0;
  if (FAILED(ConnMgrEstablishConnectionSync(&info, &route, kConnectionTimeout, &status)) || route == nullptr)
    return false;
  if (connection.route != nullptr)
    ConnMgrReleaseConnection(connection.route, 0);
  connection.route = route;

  PROXY_CONFIG proxy{};
  DWORD access = INTERNET_OPEN_TYPE_DIRECT;
  std::array<WCHAR, kProxyNameCapacity> proxyName{};
  // Any answer but a proxy (no provider, or a failure) opens the handle for direct access.
  if (SUCCEEDED(ConnMgrProviderMessage(route, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                       reinterpret_cast<BYTE*>(&proxy), sizeof proxy))) {
    access = INTERNET_OPEN_TYPE_PROXY;
    StringCchCopyNW(proxyName.data(), proxyName.size(), proxy.szProxyServer, kProxyNameCapacity);
  }
  const std::u16string agent = UserAgent();
  connection.internet = InternetOpenW(
      agent.c_str(), access, access == INTERNET_OPEN_TYPE_PROXY ? proxyName.data() : nullptr, nullptr, 0);
  return connection.internet != nullptr;
}

bool DownloadFile(DownloadConnection& connection, LPCWSTR fileName, DWORD expectedSize, Progress progress) {
  connection.localPath[0] = 0;
  // The name comes from the network: joined to the folder, it must name a file inside it.
  if (fileName == nullptr || !IsPlainFileName(fileName))
    return false;
  WCHAR folder[kPathCapacity] = {};
  if (!SHGetSpecialFolderPath(nullptr, folder, CSIDL_PERSONAL, FALSE))
    return false;
  if (!CopyWhole(connection.localPath, kPathCapacity, std::u16string(folder) + u"/" + fileName))
    return false;
  const std::u16string url = connection.folderUrl + fileName;

  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  HINTERNET request =
      InternetOpenUrlW(connection.internet, url.c_str(), nullptr, 0, INTERNET_FLAG_EXISTING_CONNECT, 0);
  SetCursor(nullptr);
  // No server, or an error status: the answer is no file, and nothing is written.
  if (request == nullptr) {
    connection.localPath[0] = 0;
    return false;
  }

  HANDLE file = CreateFileW(connection.localPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file that cannot be made, or written whole, is no download either.
  bool broken = file == INVALID_HANDLE_VALUE;
  const std::uint64_t limit =
      expectedSize == 0 ? UINT64_MAX
                        : expectedSize + std::max<std::uint64_t>(kOversizeMargin, expectedSize / 10);
  std::uint64_t received = 0;
  if (file != INVALID_HANDLE_VALUE) {
    std::array<BYTE, kTransferBufferSize> buffer;
    for (DWORD cycle = 0;; ++cycle) {
      DWORD read = 0;
      if (!InternetReadFile(request, buffer.data(), kTransferBufferSize, &read)) {
        broken = true; // a part of a file is no file
        break;
      }
      if (read == 0)
        break;
      DWORD written = 0;
      if (!WriteFile(file, buffer.data(), read, &written, nullptr) || written != read)
        broken = true;
      received += read;
      if (received > limit)
        broken = true; // not the file the catalogue names, and maybe without end
      const bool stop = connection.cancelRequested || broken;
      if (stop) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        RemoveLocalFile(connection);
      }
      if (progress == Progress::Shown && IsWindow(connection.dialogWindow) && cycle % kProgressInterval == 0)
        ShowProgress(connection, fileName, cycle * kTransferBufferSize + read);
      if (stop)
        break;
    }
    if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
  }
  InternetCloseHandle(request);
  const bool whole = !broken && !connection.cancelRequested;
  if (!whole)
    RemoveLocalFile(connection);
  return whole;
}

void CloseInternetHandle(DownloadConnection& connection) {
  if (connection.workerThreadId != 0)
    connection.cancelRequested = true;
  if (HINTERNET internet = connection.internet.exchange(nullptr))
    InternetCloseHandle(internet);
}

} // namespace verbalyn
