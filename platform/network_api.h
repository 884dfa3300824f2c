// The network: the connection manager (on this device it checks that the server's host can be
// reached within the time-out, and reports the web proxy the environment configures) and the
// Internet calls, which transfer over HTTP with the given user agent and proxy.
#pragma once

#include "platform/types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};

constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
constexpr DWORD CONNMGR_FLAG_PROXY_HTTP = 0x1;
constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x08000;
constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;
constexpr DWORD CONNMGR_STATUS_DISCONNECTED = 0x20;
constexpr DWORD CONNMGR_STATUS_CONNECTIONFAILED = 0x21;

struct CONNMGR_CONNECTIONINFO {
  DWORD cbSize;
  DWORD dwParams;
  DWORD dwFlags;
  DWORD dwPriority;
  BOOL bExclusive;
  BOOL bDisabled;
  GUID guidDestNet;
  HWND hWnd;
  UINT uMsg;
  LPARAM lParam;
  ULONG ulMaxCost;
  ULONG ulMinRcvBw;
  ULONG ulMaxConnLatency;
};

// The proxy record: 1288 bytes, as the program sizes it.
struct PROXY_CONFIG {
  DWORD dwType;
  BOOL dwEnable;
  WCHAR szProxyServer[256];
  WCHAR szUsername[128];
  WCHAR szPassword[128];
  WCHAR szProxyOverride[128];
};
static_assert(sizeof(PROXY_CONFIG) == 1288);

extern const GUID IID_ConnPrv_IProxyExtension;

// Chooses the network for `url`: S_OK with `destination` set, a failure for a URL that names no
// host.
HRESULT ConnMgrMapURL(LPCWSTR url, GUID* destination, DWORD* index);
// Reaches the destination's host within `timeout` milliseconds.
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD timeout,
                                       DWORD* status);
// For the proxy provider: fills a PROXY_CONFIG from http_proxy / https_proxy (and their capital
// forms) unless no_proxy names the host; E_NOINTERFACE when no proxy is configured.
HRESULT ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD* index, DWORD message1,
                               DWORD message2, BYTE* parameters, ULONG size);
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);

using HINTERNET = void*;
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);
// Starts the transfer and waits for the server's answer: null when the server cannot be reached
// or answers with an error status.
HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
// Waits until `toRead` bytes have come or the transfer ended: a short read is the end of the body.
// `read` 0 with TRUE is the end of the body; FALSE a transfer that broke off (what came before
// the break is delivered first).
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD toRead, LPDWORD read);
// Closing a transfer that still runs stops it.
BOOL InternetCloseHandle(HINTERNET handle);
