// The network: reaching the server, the proxy from the environment, transfers in 2048-byte reads,
// a transfer cancelled midway, a server that refuses connections.
#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "tests/platform/device_fixture.h"
#include "tests/platform/local_http_server.h"

namespace verbalyn::testing {
namespace {

// Each test talks to its own server_, since a fixture object is built afresh for each test. The
// connection manager calls and the Internet calls are checked side by side: the first say whether
// a server can be reached and through which proxy, the second carry the bytes.
class NetworkTest : public DeviceTest {
protected:
  // The environment belongs to the process, not to the fixture, so a proxy set on the machine or
  // left by another test would otherwise decide what Connect finds. Both spellings of each name
  // are removed.
  void SetUp() override {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
      ::unsetenv(name);
  }
  static std::u16string Wide(const std::string& text) { return Utf16(text); }
  // Maps the URL to a destination network, then asks for a connection to that network and waits
  // for the answer. A failure of either step comes back as the HRESULT.
  HRESULT Connect(const std::string& url, HANDLE& connection) {
    GUID destination{};
    DWORD index = 0;
    const std::u16string wide = Wide(url);
    HRESULT result = ConnMgrMapURL(wide.c_str(), &destination, &index);
    // Leaves before the connection is touched, so the caller's handle keeps its starting value;
    // callers set it to nullptr first.
    if (FAILED(result))
      return result;
    CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    // Names the optional fields that are filled in; without this flag guidDestNet would not count.
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    info.guidDestNet = destination;
    DWORD status = 0;
    // The timeout is in milliseconds, so this may block for up to 25 seconds. The detailed status
    // is dropped, and tests judge by the HRESULT alone.
    return ConnMgrEstablishConnectionSync(&info, &connection, 25000, &status);
  }
  LocalHttpServer server_;
};

TEST_F(NetworkTest, TransferInReadsOf2048BytesWithTheUserAgent) {
  std::string body(2048 * 5, '\0');
  // 26 does not divide 2048, so the five blocks start with different letters: a, u, o, i, c (2048
  // % 26 = 20 gives 'u'). A block repeated or out of order therefore shows in the comparison.
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>('a' + i % 26);
  server_.Serve("/install/verbalyn/dictionaries.txt", body);
  HANDLE connection = nullptr;
  ASSERT_EQ(Connect(server_.Url("/"), connection), S_OK);
  PROXY_CONFIG proxy{};
  // With the proxy variables cleared there is no proxy to report, and E_NOINTERFACE is how that is
  // said. It goes with the direct open type used below.
  EXPECT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                   reinterpret_cast<BYTE*>(&proxy), sizeof proxy),
            E_NOINTERFACE);
  HINTERNET internet = InternetOpenW(u"QUORVANE: 4.1081", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(internet, nullptr);
  const std::u16string url = Wide(server_.Url("/install/verbalyn/dictionaries.txt"));
  HINTERNET request = InternetOpenUrlW(internet, url.c_str(), nullptr, 0, INTERNET_FLAG_EXISTING_CONNECT, 0);
  ASSERT_NE(request, nullptr);
  std::string received;
  int reads = 0;
  char buffer[2048];
  DWORD read = 0;
  // The end of the body is a successful read of zero bytes, and a failure returns FALSE. Both end
  // the loop, so only the comparison with body tells a complete transfer from a broken one.
  while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0) {
    EXPECT_LE(read, 2048u);
    received.append(buffer, read);
    ++reads;
  }
  EXPECT_EQ(received, body);
  EXPECT_EQ(reads, 5); // each read fills its buffer
  EXPECT_EQ(server_.LastUserAgent(), "QUORVANE: 4.1081");
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_TRUE(InternetCloseHandle(internet));
  // The handle was closed two lines earlier, so a second close has to be refused.
  EXPECT_FALSE(InternetCloseHandle(request));
}

TEST_F(NetworkTest, ReaderThatFallsBehindStillGetsTheWholeBody) {
  // Far more than the transfer buffers ahead of its reader: the server is held back, not dropped.
  std::string body(1024 * 1024 + 3, '\0');
  // The pattern repeats every 256 bytes, so full 2048-byte blocks look alike; a lost block shows
  // in the size, a shifted byte in the contents. The three extra bytes leave a remainder after 512
  // full blocks.
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 7);
  server_.Serve("/big.cab", body);
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string url = Wide(server_.Url("/big.cab"));
  HINTERNET request = InternetOpenUrlW(internet, url.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr);
  std::string received;
  char buffer[2048];
  DWORD read = 0;
  while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0)
    received.append(buffer, read);
  EXPECT_EQ(received.size(), body.size());
  // A plain truth check keeps a mismatch from printing two strings of a megabyte each.
  EXPECT_TRUE(received == body);
  InternetCloseHandle(request);
  InternetCloseHandle(internet);
}

TEST_F(NetworkTest, MissingFileCannotBeOpened) {
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string url = Wide(server_.Url("/install/verbalyn/none.cab"));
  // Nothing is served under this path, and that has to show at the open, not at the first read.
  // There is no request handle to close.
  EXPECT_EQ(InternetOpenUrlW(internet, url.c_str(), nullptr, 0, 0, 0), nullptr);
  InternetCloseHandle(internet);
}

TEST_F(NetworkTest, TransferThatBreaksOffFailsAfterWhatCame) {
  server_.ServeBrokenOff("/broken.vld", std::string(3000, 'b'), 10000);
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string url = Wide(server_.Url("/broken.vld"));
  HINTERNET request = InternetOpenUrlW(internet, url.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr);
  char buffer[2048];
  DWORD read = 0;
  EXPECT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 2048u);
  EXPECT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  // The 3000 bytes that arrived are handed over in full before any failure shows: 2048 first, then
  // the remaining 952.
  EXPECT_EQ(read, 952u);
  // FALSE sets a broken transfer apart from a normal end, which would be TRUE with zero bytes. The
  // count is reset as well, so the 952 of the last read cannot be taken for new data.
  EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 0u);
  InternetCloseHandle(request);
  InternetCloseHandle(internet);
}

TEST_F(NetworkTest, ErrorStatusCannotBeOpened) {
  server_.ServeStatus("/install/verbalyn/broken.vld", 500, "server error page");
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string url = Wide(server_.Url("/install/verbalyn/broken.vld"));
  // The error page has a body, but it must not reach the caller as if it were the file.
  EXPECT_EQ(InternetOpenUrlW(internet, url.c_str(), nullptr, 0, 0, 0), nullptr);
  InternetCloseHandle(internet);
}

TEST_F(NetworkTest, CancelledTransferStopsWhenItsHandleCloses) {
  server_.Serve("/big.cab", std::string(32 * 1024 * 1024, 'x'));
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string url = Wide(server_.Url("/big.cab"));
  HINTERNET request = InternetOpenUrlW(internet, url.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr);
  char buffer[2048];
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 2048u);
  // Only 2048 of 32 MiB have been read, so the close comes while nearly all of the body is
  // outstanding.
  EXPECT_TRUE(InternetCloseHandle(request)); // long before the end
  InternetCloseHandle(internet);
  // The server is free for the next transfer.
  server_.Serve("/small", "ok");
  internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string small = Wide(server_.Url("/small"));
  request = InternetOpenUrlW(internet, small.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(std::string(buffer, read), "ok");
  InternetCloseHandle(request);
  InternetCloseHandle(internet);
}

TEST_F(NetworkTest, ServerThatRefusesConnections) {
  const std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/";
  HANDLE connection = nullptr;
  // The port comes from a static function and not from server_, which plays no part in this test.
  EXPECT_EQ(Connect(url, connection), E_FAIL);
  EXPECT_EQ(connection, nullptr);
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  const std::u16string wide = Wide(url + "dictionaries.txt");
  EXPECT_EQ(InternetOpenUrlW(internet, wide.c_str(), nullptr, 0, 0, 0), nullptr);
  InternetCloseHandle(internet);
  GUID destination{};
  // A malformed URL already fails at the mapping, before any connection is tried. Only failure is
  // required, not a certain code.
  EXPECT_TRUE(FAILED(ConnMgrMapURL(u"not a url", &destination, nullptr)));
}

TEST_F(NetworkTest, ProxyFromTheEnvironmentIsReportedAndHonoured) {
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(server_.Port());
  ::setenv("http_proxy", ("http://" + proxyAddress + "/").c_str(), 1);
  // Served under the whole URL, because a client that goes through an HTTP proxy puts the absolute
  // address in its request line.
  server_.Serve("http://downloads.example.invalid/install/verbalyn/dictionaries.txt", "dictlist");
  HANDLE connection = nullptr;
  // Reaching the server itself is what the connection manager checks; here the proxy stands in.
  ASSERT_EQ(Connect(server_.Url("/"), connection), S_OK);
  PROXY_CONFIG proxy{};
  ASSERT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                   reinterpret_cast<BYTE*>(&proxy), sizeof proxy),
            S_OK);
  // Only host and port are reported: the scheme and the closing slash of the variable's value are
  // stripped.
  EXPECT_EQ(std::u16string(proxy.szProxyServer), Wide(proxyAddress));
  HINTERNET internet = InternetOpenW(u"agent", INTERNET_OPEN_TYPE_PROXY, proxy.szProxyServer, nullptr, 0);
  // Names under .invalid never resolve, so this can succeed only if the request goes to the proxy.
  HINTERNET request = InternetOpenUrlW(
      internet, u"http://downloads.example.invalid/install/verbalyn/dictionaries.txt", nullptr, 0, 0, 0);
  ASSERT_NE(request, nullptr);
  char buffer[64];
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(std::string(buffer, read), "dictlist");
  EXPECT_EQ(server_.LastTarget(), "http://downloads.example.invalid/install/verbalyn/dictionaries.txt");
  InternetCloseHandle(request);
  InternetCloseHandle(internet);
  ::setenv("no_proxy", "127.0.0.1", 1);
  // The connection is the one made earlier, yet the answer changes from S_OK: no_proxy counts at
  // the time of the question, not just when connecting.
  EXPECT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                   reinterpret_cast<BYTE*>(&proxy), sizeof proxy),
            E_NOINTERFACE);
  ::unsetenv("http_proxy");
  ::unsetenv("no_proxy");
}

} // namespace
} // namespace verbalyn::testing
