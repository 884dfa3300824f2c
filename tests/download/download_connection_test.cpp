// The connection and its transfers without the dialog: the proxy the device reports, the user
// agent, and the transfers that must leave no file (or none outside the documents folder).
#include "download/download_connection.h"

#include <cstdlib>
#include <filesystem>

#include "settings/web_addresses.h"
#include "tests/download/download_fixture.h"

namespace verbalyn {
namespace {

class DownloadConnectionTest : public testing::DownloadTest {
protected:
  DownloadConnection connection_{testing::Utf16(server_.Url("")),
                                 testing::Utf16(server_.Url("/install/verbalyn/")), nullptr};
};

TEST_F(DownloadConnectionTest, TheDevicesProxyCarriesTheTransfers) {
  ::setenv("http_proxy", server_.Url("").c_str(), 1);
  const std::string url = server_.Url(FolderTarget("dictionaries.txt"));
  server_.Serve(url, "dictlist\n"); // a proxy is asked for the whole URL
  ASSERT_TRUE(OpenInternetHandle(connection_));
  EXPECT_TRUE(OpenInternetHandle(connection_)); // open already
  ASSERT_TRUE(DownloadFile(connection_, u"dictionaries.txt", 0, Progress::Hidden));
  EXPECT_EQ(server_.LastTarget(), url);
  EXPECT_EQ(server_.LastUserAgent(), "QUORVANE: 4.1081");
  EXPECT_EQ(DataDirectory().Read("Documents/dictionaries.txt"), "dictlist\n");
  ::unsetenv("http_proxy");

  // Without a proxy the handle is opened for direct access.
  DownloadConnection direct(connection_.serverUrl, connection_.folderUrl, nullptr);
  ServeCatalogue("dictlist\nDirect\n");
  ASSERT_TRUE(OpenInternetHandle(direct));
  ASSERT_TRUE(DownloadFile(direct, u"dictionaries.txt", 0, Progress::Hidden));
  EXPECT_EQ(server_.LastTarget(), FolderTarget("dictionaries.txt"));
  EXPECT_EQ(DataDirectory().Read("Documents/dictionaries.txt"), "dictlist\nDirect\n");
}

TEST_F(DownloadConnectionTest, NamesThatLeaveTheDocumentsFolderAreNeverAsked) {
  ASSERT_TRUE(OpenInternetHandle(connection_));
  server_.Serve("/install/evil.vld", "evil");
  for (const char16_t* name : {u"../evil.vld", u"/tmp/evil.vld", u"sub/evil.vld", u"..", u""}) {
    EXPECT_FALSE(DownloadFile(connection_, name, 0, Progress::Hidden));
    EXPECT_EQ(connection_.localPath[0], 0);
  }
  EXPECT_TRUE(server_.Targets().empty());
  EXPECT_FALSE(std::filesystem::exists(DataDirectory().File("evil.vld")));
}

TEST_F(DownloadConnectionTest, AFileThatCannotBeWrittenIsNoDownload) {
  ASSERT_TRUE(OpenInternetHandle(connection_));
  server_.Serve(FolderTarget("french.vld"), std::string(5000, 'x'));
  // A folder where the file should go: the file cannot be made.
  std::filesystem::create_directories(DataDirectory().File("Documents/french.vld"));
  EXPECT_FALSE(DownloadFile(connection_, u"french.vld", 0, Progress::Hidden));
  EXPECT_EQ(connection_.localPath[0], 0);
  EXPECT_TRUE(std::filesystem::is_directory(DataDirectory().File("Documents/french.vld")));
}

TEST_F(DownloadConnectionTest, AFileFarLongerThanTheCatalogueSaysIsNoDownload) {
  ASSERT_TRUE(OpenInternetHandle(connection_));
  constexpr std::size_t kMiB = 1024 * 1024;
  struct Case {
    DWORD expectedSize;
    std::size_t bodySize;
    bool whole;
  };
  const Case cases[] = {
      {1000, 1000 + kMiB, true},                           // the margin, to the byte
      {1000, 1000 + kMiB + 1, false},                      // one past it
      {0, 2 * kMiB, true},                                 // a size not known sets no limit
      {12 * kMiB, 12 * kMiB + kMiB + kMiB / 10, true},     // a tenth of a larger size
      {12 * kMiB, 12 * kMiB + kMiB + kMiB / 5 + 1, false}, // and no more
  };
  for (const Case& c : cases) {
    server_.Serve(FolderTarget("sized.vld"), std::string(c.bodySize, 's'));
    EXPECT_EQ(DownloadFile(connection_, u"sized.vld", c.expectedSize, Progress::Hidden), c.whole)
        << c.expectedSize << " " << c.bodySize;
    EXPECT_EQ(connection_.localPath[0] != 0, c.whole);
    EXPECT_EQ(std::filesystem::exists(DataDirectory().File("Documents/sized.vld")), c.whole);
    std::filesystem::remove(DataDirectory().File("Documents/sized.vld"));
  }
}

TEST_F(DownloadConnectionTest, TheServerAddressesAreSettings) {
  EXPECT_EQ(DownloadFolderUrl(), testing::Utf16(server_.Url("/install/verbalyn/")));
  EXPECT_EQ(WebSiteUrl(), u"http://www.quorvane.com");
  StoreAddress(u"DownloadServerUrl", "");
  EXPECT_EQ(DownloadServerUrl(), u"http://www.quorvane.com"); // an empty value is no address
}

} // namespace
} // namespace verbalyn
