// The connection manager and the Internet calls over libcurl.
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/device_state.h"
#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/kernel_objects.h"
#include "platform/network_api.h"
#include "support/utf_codec.h"

namespace support = verbalyn::support;

using verbalyn::device::Device;
using verbalyn::device::Kernel;
using verbalyn::device::KernelObject;

// Checks that a server can be reached, reports the configured proxy and runs HTTP transfers.
// ConnMgrMapURL stores a destination and hands out its number in a GUID;
// ConnMgrEstablishConnectionSync tests it and gives the handle that ConnMgrProviderMessage needs.
// Apart from that, InternetOpenW keeps the agent and proxy for later transfers, and
// InternetOpenUrlW starts a worker thread that fills a buffer which InternetReadFile empties.
// Worker and reader share the request's mutex and one condition variable.
const GUID IID_ConnPrv_IProxyExtension = {
    0x5a7b3c21, 0x40d2, 0x4e6f, {0x9a, 0x11, 0x6c, 0x0b, 0x7e, 0x52, 0x33, 0xd4}};

namespace {

// Where a URL leads, as ParseUrl leaves it: the scheme in lower case, the host without brackets,
// the port as text and filled in when the URL names none.
struct Destination {
  std::string scheme;
  std::string host;
  std::string port;
};

// The destinations mapped so far, guarded by `mutex`. A GUID refers to an entry by its position,
// so the list may only grow; removing or reordering entries would make GUIDs already handed out
// lead elsewhere.
class Networks {
public:
  explicit Networks(Device&) {}
  std::mutex mutex;
  std::vector<Destination> destinations;
};

Networks& AllNetworks() { return verbalyn::device::ServiceOf<Networks>(Device::Get()); }

// Written into the first four bytes of Data4 and compared there, to recognise a GUID that came
// from ConnMgrMapURL.
constexpr BYTE kMarker[4] = {'V', 'L', 'Y', 'N'};

// Splits a URL by hand. After the scheme, `u@host:8080/a` gives host `host` and port `8080`. On
// false, `out` may be partly filled.
[[nodiscard]] bool ParseUrl(const std::string& url, Destination& out) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0)
    return false;
  out.scheme = url.substr(0, colon);
  for (char& c : out.scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string rest = url.substr(colon + 3);
  // The path, query and fragment go first, so an '@' or ':' inside them is not taken for user data
  // or a port.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string::npos)
    rest = rest.substr(at + 1);
  // An IPv6 address has colons of its own, so it is taken from its brackets before a port is
  // looked for. The brackets are dropped because getaddrinfo expects the bare address.
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos)
      return false;
    out.host = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    out.port = !rest.empty() && rest.front() == ':' ? rest.substr(1) : "";
  } else {
    const std::size_t portAt = rest.find(':');
    out.host = rest.substr(0, portAt);
    out.port = portAt == std::string::npos ? "" : rest.substr(portAt + 1);
  }
  // Also covers a colon with nothing after it. Schemes other than https get port 80.
  if (out.port.empty())
    out.port = out.scheme == "https" ? "443" : "80";
  return !out.host.empty();
}

class ConnectionObject final : public KernelObject {
public:
  Destination destination;
};

// Whether a TCP connection to the host opens within `timeout` milliseconds.
bool Reach(const Destination& destination, DWORD timeout) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(destination.host.c_str(), destination.port.c_str(), &hints, &found) != 0)
    return false;
  bool reached = false;
  for (addrinfo* address = found; address != nullptr && !reached; address = address->ai_next) {
    // The socket does not block, so connect returns at once and poll can limit the wait.
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
      continue;
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
      reached = true;
    } else if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      // poll also reports a socket whose connect failed, so SO_ERROR has to confirm that the
      // connection really opened.
      if (::poll(&wait, 1, static_cast<int>(timeout)) == 1) {
        int error = 0;
        socklen_t length = sizeof error;
        reached = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      }
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return reached;
}

// The lower-case name wins. A variable that is set but empty counts as not set, so the upper-case
// one still gets its turn.
std::string Environment(const char* lower, const char* upper) {
  if (const char* value = std::getenv(lower); value != nullptr && *value != '\0')
    return value;
  if (const char* value = std::getenv(upper); value != nullptr && *value != '\0')
    return value;
  return {};
}

// Goes through the comma-separated no_proxy list, trimming spaces and one leading dot. `*` matches
// any host; other entries match the host itself or names below it, with case respected.
bool Bypassed(const std::string& host) {
  const std::string list = Environment("no_proxy", "NO_PROXY");
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = list.find(',', start);
    std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!entry.empty() && entry.front() == ' ')
      entry.erase(0, 1);
    while (!entry.empty() && entry.back() == ' ')
      entry.pop_back();
    if (!entry.empty() && entry.front() == '.')
      entry.erase(0, 1);
    // The character before the matching end must be a dot. Entry `corp` matches `db.corp`, where
    // position 2 is a dot, but not `mycorp`, where position 1 is 'y'.
    if (entry == "*" || entry == host ||
        (!entry.empty() && host.size() > entry.size() &&
         host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
         host[host.size() - entry.size() - 1] == '.'))
      return true;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return false;
}

// What InternetOpenW was given. Each transfer sets its own curl handle from these values, and the
// request keeps no reference to the session.
class SessionObject final : public KernelObject {
public:
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
};

// One transfer: libcurl runs it on a thread of its own and hands the body over through a
// bounded buffer, so a slow reader holds the server back instead of filling memory.
class RequestObject final : public KernelObject {
public:
  // The order matters: `aborted` releases a worker waiting in OnBody and makes the callbacks stop
  // curl, the join waits until the transfer is over, and only then are the header list and the
  // handle it used freed. The lock must end before the join, since the worker needs the mutex to
  // finish. A request that never started its worker skips the join.
  ~RequestObject() override {
    {
      std::lock_guard guard(mutex);
      aborted = true;
      changed.notify_all();
    }
    if (worker.joinable())
      worker.join();
    if (headers != nullptr)
      curl_slist_free_all(headers);
    if (curl != nullptr)
      curl_easy_cleanup(curl);
  }

  // Called by curl on the worker thread for each piece of the body. Waiting here stops curl from
  // reading the socket, which is how a slow reader slows the server. The limit is checked before
  // appending, so the unread part may exceed it by one piece.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<RequestObject*>(self);
    std::unique_lock lock(request->mutex);
    // What is not read yet is bounded, so a reader waiting for a full buffer always gets it.
    request->changed.wait(lock,
                          [&] { return request->aborted || request->body.size() - request->taken < kLimit; });
    // Any count other than the one offered makes curl end the transfer with an error.
    if (request->aborted)
      return 0;
    // OnHeader passes over 3xx answers, so one that does bring a body is marked as answered by its
    // first piece.
    if (!request->answered) {
      request->answered = true;
      curl_easy_getinfo(request->curl, CURLINFO_RESPONSE_CODE, &request->status);
    }
    request->body.append(data, size * count);
    request->changed.notify_all();
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<RequestObject*>(self);
    const std::string_view line(data, size * count);
    // Curl hands over one header line at a time, and the blank line ends a head. With redirections
    // there are several heads: for 302 followed by 200, only the 200 wakes InternetOpenUrlW.
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(request->curl, CURLINFO_RESPONSE_CODE, &status);
      std::lock_guard guard(request->mutex);
      if (status < 300 || status >= 400) { // a redirection is followed, not answered
        request->status = status;
        request->answered = true;
        request->changed.notify_all();
      }
    }
    return size * count;
  }

  // Curl calls this regularly, even while no data comes, so an abort is noticed on a silent
  // connection too. A nonzero answer ends the transfer.
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* request = static_cast<RequestObject*>(self);
    std::lock_guard guard(request->mutex);
    return request->aborted ? 1 : 0;
  }

  // The worker's whole life. It sets `finished` and `answered` even on failure, so neither
  // InternetOpenUrlW nor InternetReadFile waits for a transfer that is over.
  void Run() {
    const CURLcode result = curl_easy_perform(curl);
    std::lock_guard guard(mutex);
    finished = true;
    failed = result != CURLE_OK;
    // A transfer that succeeded without a body or an accepted head, such as a bare 3xx without a
    // target, gets its status here.
    if (!answered && !failed)
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answered = true;
    changed.notify_all();
  }

  // 262144 bytes: the bound on unread data in OnBody, and the amount of read data after which
  // InternetReadFile trims the buffer.
  static constexpr std::size_t kLimit = 256 * 1024;
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::string body;
  // Bytes at the front of `body` already delivered. The unread part is body.size() - taken, so
  // `taken` must not pass the size, and both change together under the mutex.
  std::size_t taken = 0;
  // Stays 0 until a status is recorded, which lets InternetOpenUrlW tell an unreachable server
  // from a broken body.
  long status = 0;
  bool answered = false;
  bool finished = false;
  bool failed = false;
  bool aborted = false;
};

// Curl's global setup must come before its other use. InternetOpenW calls this, and
// InternetOpenUrlW needs a session from there, so the order holds.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HRESULT ConnMgrMapURL(LPCWSTR url, GUID* destination, DWORD* index) {
  Destination parsed;
  if (url == nullptr || destination == nullptr ||
      !ParseUrl(*support::Utf16ToUtf8(url, support::Malformed::KeepSurrogates), parsed))
    return E_INVALIDARG;
  auto& networks = AllNetworks();
  std::lock_guard guard(networks.mutex);
  // The number is the size after adding, so the first destination is 1 and 0 stays invalid.
  // Mapping the same URL twice makes two entries.
  networks.destinations.push_back(parsed);
  *destination = GUID{static_cast<DWORD>(networks.destinations.size()), 0, 0, {}};
  std::memcpy(destination->Data4, kMarker, sizeof kMarker);
  if (index != nullptr)
    *index = 0;
  return S_OK;
}

HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD timeout,
                                       DWORD* status) {
  if (info == nullptr || connection == nullptr)
    return E_INVALIDARG;
  *connection = nullptr;
  Destination destination;
  {
    auto& networks = AllNetworks();
    std::lock_guard guard(networks.mutex);
    const DWORD number = info->guidDestNet.Data1;
    // Rejects GUIDs without the marker and numbers outside 1 to the list's size; number 1 is entry
    // 0.
    if (std::memcmp(info->guidDestNet.Data4, kMarker, sizeof kMarker) != 0 || number == 0 ||
        number > networks.destinations.size()) {
      if (status != nullptr)
        *status = CONNMGR_STATUS_CONNECTIONFAILED;
      return E_FAIL;
    }
    // Copied so that Reach, which may wait long, runs without the lock and does not hold up other
    // callers.
    destination = networks.destinations[number - 1];
  }
  if (!Reach(destination, timeout)) {
    if (status != nullptr)
      *status = CONNMGR_STATUS_CONNECTIONFAILED;
    return E_FAIL;
  }
  // No socket stays open behind the handle; it only remembers the destination for
  // ConnMgrProviderMessage.
  auto object = std::make_shared<ConnectionObject>();
  object->destination = destination;
  *connection = Kernel().Add(object);
  if (status != nullptr)
    *status = CONNMGR_STATUS_CONNECTED;
  return S_OK;
}

HRESULT ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD*, DWORD, DWORD,
                               BYTE* parameters, ULONG size) {
  auto object = Kernel().Find<ConnectionObject>(connection);
  if (!object || provider == nullptr)
    return E_INVALIDARG;
  if (std::memcmp(provider, &IID_ConnPrv_IProxyExtension, sizeof(GUID)) != 0)
    return E_NOINTERFACE;
  if (parameters == nullptr || size < sizeof(PROXY_CONFIG))
    return E_INVALIDARG;
  // The destination's scheme, not the proxy's, decides which variable is read.
  const bool secure = object->destination.scheme == "https";
  std::string proxy =
      secure ? Environment("https_proxy", "HTTPS_PROXY") : Environment("http_proxy", "HTTP_PROXY");
  if (proxy.empty() || Bypassed(object->destination.host))
    return E_NOINTERFACE;
  if (const std::size_t scheme = proxy.find("://"); scheme != std::string::npos)
    proxy = proxy.substr(scheme + 3);
  while (!proxy.empty() && proxy.back() == '/')
    proxy.pop_back();
  auto* config = reinterpret_cast<PROXY_CONFIG*>(parameters);
  // Zeroing first leaves the user name, password and override fields as empty strings.
  std::memset(config, 0, sizeof(PROXY_CONFIG));
  config->dwType = CONNMGR_FLAG_PROXY_HTTP;
  config->dwEnable = TRUE;
  const std::u16string wide = *support::Utf8ToUtf16(proxy, support::Malformed::Replace);
  verbalyn::device::CopyText(wide, config->szProxyServer, 256);
  return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG) {
  return CloseHandle(connection) ? S_OK : E_INVALIDARG;
}

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD) {
  InitialiseCurlOnce();
  auto session = std::make_shared<SessionObject>();
  session->agent =
      agent != nullptr ? *support::Utf16ToUtf8(agent, support::Malformed::KeepSurrogates) : std::string();
  session->accessType = accessType;
  session->proxy =
      proxy != nullptr ? *support::Utf16ToUtf8(proxy, support::Malformed::KeepSurrogates) : std::string();
  return Kernel().Add(session);
}

HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD,
                           DWORD_PTR) {
  auto session = Kernel().Find<SessionObject>(internet);
  if (!session || url == nullptr)
    return nullptr;
  auto request = std::make_shared<RequestObject>();
  request->curl = curl_easy_init();
  if (request->curl == nullptr)
    return nullptr;
  const std::string address = *support::Utf16ToUtf8(url, support::Malformed::KeepSurrogates);
  CURL* curl = request->curl;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, session->agent.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Keeps curl from using signals for time-outs, which would not work well with transfers on
  // threads of their own.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 25000L);
  // A server that stops answering, before its head or within its body, ends the transfer as
  // broken after the same 25 seconds, so a waiting read returns and a cancel is seen.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 25L);
  // Redirections are limited as well, so a server cannot send the transfer to another kind of URL.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // An empty string turns proxies off, even those from the environment. In the remaining cases the
  // option stays unset, and curl reads the environment's proxy variables itself.
  if (session->accessType == INTERNET_OPEN_TYPE_PROXY && !session->proxy.empty())
    curl_easy_setopt(curl, CURLOPT_PROXY, session->proxy.c_str());
  else if (session->accessType == INTERNET_OPEN_TYPE_DIRECT)
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  if (headers != nullptr) {
    // A length of 0 or -1 means the headers end with a zero; any other length is taken as it
    // stands.
    const std::u16string all = headersLength == static_cast<DWORD>(-1) || headersLength == 0
                                   ? std::u16string(headers)
                                   : std::u16string(headers, headersLength);
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find(u"\r\n", start);
      if (end == std::u16string::npos)
        end = all.size();
      // Skips empty lines. For "A: 1\r\nB: 2" the first line ends at 4, the next starts at 6 and
      // ends at 10, and start 12 ends the loop.
      if (end > start)
        request->headers =
            curl_slist_append(request->headers, support::Utf16ToUtf8(all.substr(start, end - start),
                                                                     support::Malformed::KeepSurrogates)
                                                    ->c_str());
      start = end + 2;
    }
    // Curl copies the strings of other options but not this list, so the request owns it until the
    // transfer is over.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request->headers);
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &RequestObject::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &RequestObject::OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, request.get());
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &RequestObject::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.get());
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // All options must be set by now, since the worker uses the handle from here on. It gets a plain
  // pointer: the destructor joins the worker, so the request outlives it, and a shared pointer
  // here would keep an abandoned request alive.
  request->worker = std::thread([raw = request.get()] { raw->Run(); });
  {
    std::unique_lock lock(request->mutex);
    request->changed.wait(lock, [&] { return request->answered || request->finished; });
    // A transfer that broke after a good head still gives a handle; the reader then gets what came
    // before the break. An error status gives null, and its body is dropped.
    const bool noAnswer = request->finished && request->failed && request->status == 0;
    if (noAnswer || request->status >= 400)
      return nullptr; // the request closes, and its transfer stops, as it goes
  }
  return Kernel().Add(request);
}

BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD toRead, LPDWORD read) {
  if (read != nullptr)
    *read = 0;
  auto request = Kernel().Find<RequestObject>(handle);
  if (!request || (buffer == nullptr && toRead > 0))
    return FALSE;
  std::unique_lock lock(request->mutex);
  // A read fills the buffer; only the end of the transfer delivers less.
  request->changed.wait(lock,
                        [&] { return request->body.size() - request->taken >= toRead || request->finished; });
  const std::size_t available = request->body.size() - request->taken;
  const std::size_t n = std::min<std::size_t>(available, toRead);
  std::memcpy(buffer, request->body.data() + request->taken, n);
  request->taken += n;
  // Drops what was read, so the buffer stays bounded and the transfer can go on.
  if (request->taken == request->body.size() || request->taken > RequestObject::kLimit) {
    request->body.erase(0, request->taken);
    request->taken = 0;
  }
  // Wakes OnBody, which may be waiting for room.
  request->changed.notify_all();
  if (read != nullptr)
    *read = static_cast<DWORD>(n);
  // A break is reported only once nothing is left. With 100 bytes before it and reads of 64, the
  // calls deliver 64 and 36 with TRUE, then 0 with FALSE.
  return n > 0 || !request->failed ? TRUE : FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  // Handles of other kinds, such as a connection's, are refused and stay open.
  if (!Kernel().Find<SessionObject>(handle) && !Kernel().Find<RequestObject>(handle))
    return FALSE;
  return CloseHandle(handle);
}
