// Dialog 1025 against the tests' HTTP server, through the keypad: the catalogue as the list shows
// it, a download with its progress, Download while one runs, Cancel during a transfer and while
// the URL opens, a server that refuses connections, error answers, transfers that break off, and
// the hand-over to the shell.
#include "download/download_dialog.h"

#include <algorithm>
#include <filesystem>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "tests/download/download_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// The tests queue their steps with Script and then call Show, which runs the dialog to its end.
// Steps are functions that get the dialog's window, so keys, waits and checks can be mixed in one
// list.
class DownloadDialogTest : public testing::DownloadTest {
protected:
  // English is installed from the start, so a catalogue that offers only English has nothing to
  // show.
  DownloadDialogTest() { SetLanguages({u"English"}); }
  // The text the worker shows after `bytes` of `file` came.
  static std::u16string Progress(const std::string& file, std::size_t bytes) {
    // Whole kilobytes, cut and not rounded: 2048 * 6 bytes read "12 KB".
    return u"File: " + testing::Utf16(file) + u"\nDownloaded so far " +
           testing::Utf16(std::to_string(bytes / 1024)) + u" KB";
  }
  // The watched texts can include others than the worker's, so only those that begin with "File: "
  // are kept, in the order they came.
  std::vector<std::u16string> ProgressTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& text : progress_)
      if (text.rfind(u"File: ", 0) == 0)
        texts.push_back(text);
    return texts;
  }
  static Step ExpectFileAbsent(const testing::TempDir& data, const std::string& file) {
    // The step runs later, inside Show, so the file's name is copied into it. The directory is
    // held by reference and has to outlive the script.
    return [&data, file](HWND) {
      EXPECT_FALSE(std::filesystem::exists(data.File("Documents/" + file))) << file;
    };
  }
  Step Release() {
    // Lets a held answer go on. Steps that must see the transfer unfinished have to stand before
    // this one.
    return [this](HWND) { server_.Release(); };
  }
  Step WaitUntilTheServerHolds() {
    // Blocks until the server has reached its hold, so that the keys pressed next meet the
    // transfer at a known point and not at one that depends on timing.
    return [this](HWND) { server_.WaitUntilHeld(); };
  }
  // Counts the requests that really reached the server, which shows whether a key press started a
  // transfer even when the dialog looks the same.
  std::size_t Requests(const std::string& file) {
    const auto targets = server_.Targets();
    return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), FolderTarget(file)));
  }
};

// Each case runs the dialog once from opening to Cancel. Besides the items, it checks that the
// status and the hint fit an empty or a filled list and that no catalogue file stays behind. Sizes
// are cut to whole kilobytes: 2047 / 1024 gives 1, and 1023 / 1024 gives 0.
TEST_F(DownloadDialogTest, CatalogueAsTheListShowsIt) {
  struct Case {
    const char* what;
    std::string catalogue;
    std::vector<std::u16string> items;
  };
  const std::string name39(39, 'n');
  std::string exactlyTheLimit = "dictlist\nDansk,1024,da.vld\n";
  // Padding with line ends adds length but no tokens; one more byte makes the "over 10000 bytes"
  // case.
  exactlyTheLimit.resize(10000, '\n');
  const Case cases[] = {
      {"an installed language in other letter case",
       "dictlist\r\nENGLISH,5000,english.vld\r\n",
       {u"No dictionaries found"}},
      {"a record a line",
       "dictlist\nDeutsch,204800,deutsch.vld\nDansk,102400,dansk.vld\n",
       {u"Dansk (100 KB)", u"Deutsch (200 KB)"}},
      {"commas only",
       "dictlist,Deutsch,204800,deutsch.vld,Dansk,102400,dansk.vld",
       {u"Dansk (100 KB)", u"Deutsch (200 KB)"}},
      {"a size that is no number", "dictlist\nDeutsch,big,deutsch.vld", {u"Deutsch (0 KB)"}},
      {"sizes are truncated",
       "dictlist\nDeutsch,2047,deutsch.vld\nDansk,1023,dansk.vld",
       {u"Dansk (0 KB)", u"Deutsch (1 KB)"}},
      {"a 39-character name stays whole",
       "dictlist\n" + name39 + ",2048,long.vld",
       {testing::Utf16(name39) + u" (2 KB)"}},
      {"a 40-character name drops its record, and only that",
       "dictlist\n" + name39 + "X,2048,long.vld\nDansk,1024,da.vld",
       {u"Dansk (1 KB)"}},
      {"a capitalised header", "DICTLIST\nDeutsch,1024,deutsch.vld", {u"Deutsch (1 KB)"}},
      {"exactly 10000 bytes", exactlyTheLimit, {u"Dansk (1 KB)"}},
      {"over 10000 bytes", exactlyTheLimit + "\n", {u"No dictionaries found"}},
      {"hostile file names",
       "dictlist\nUp,1,../up.vld\nRoot,1,/etc/root.vld\nDrive,1,C:x.vld\nBack,1,a\\b.vld\n"
       "Good,1024,good.vld",
       {u"Good (1 KB)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeCatalogue(c.catalogue);
    // The placeholder text is an item like any other, so it is also what tells the two expected
    // states apart.
    const bool none = c.items.front() == u"No dictionaries found";
    Script(IDD_DOWNLOAD_DICTIONARIES,
           {WaitForTransfer(), ExpectItems(c.items),
            ExpectStatus(none ? u"Nothing to download." : u"Ready to download."),
            ExpectHint(none ? u"Dictionaries can also be downloaded from www.quorvane.com"
                            : u"Select the desired dictionary and press Download"),
            [](HWND dialog) {
              // The first item is selected and the list has the focus even when it holds only the
              // placeholder, so the keypad works without a first key to get there.
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DICTIONARY_LIST, LB_GETCURSEL, 0, 0), 0);
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_DICTIONARY_LIST));
            },
            ExpectDownloadKey(KeyState::Enabled), Press(VK_TSOFT2)});
    EXPECT_EQ(Show(), IDCANCEL);
    EXPECT_TRUE(DocumentsFiles().empty()); // the catalogue is deleted once read
  }
  // The list's one item stands for no record: Download does nothing with it.
  ServeCatalogue("dictlist\n");
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), Press(VK_TSOFT1), ExpectStatus(u"Nothing to download."), Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DownloadDialogTest, TheWebSiteInTheHintIsASetting) {
  StoreAddress(u"WebSiteUrl", "https://dictionaries.example.org");
  ServeCatalogue("dictlist\n");
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), ExpectHint(u"Dictionaries can also be downloaded from dictionaries.example.org"),
          Press(VK_TSOFT2)});
  Show();
}

// Twelve reads of up to 2048 bytes: eleven full ones and a last one of 700. Texts come at the
// first, sixth and eleventh, saying 2, 12 and 22 KB; the last 700 bytes get none.
TEST_F(DownloadDialogTest, ADictionaryComesWithItsProgressAndGoesToTheShell) {
  // Reads are full until the last: a text every fifth read, counting the reads before in full.
  const std::size_t size = 2048 * 11 + 700;
  std::string body(size, '\0');
  // The bytes change from one to the next and include zeros, so a lost or shifted byte shows, and
  // so does a transfer that treats the body as text.
  for (std::size_t i = 0; i < size; ++i)
    body[i] = static_cast<char>(i * 31 + 7);
  ServeCatalogue("dictlist\nDeutsch," + std::to_string(size) + ",deutsch.vld\nDansk,9,dansk.vld\n");
  ServeFile("deutsch.vld", body);
  // "Dansk" sorts first: Right moves to "Deutsch".
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), WatchProgress(), Press(VK_RIGHT), Press(VK_TSOFT1), WaitForTransfer()});
  // No step closes the dialog: it ends with IDOK by itself, because the shell took the file.
  EXPECT_EQ(Show(), IDOK);
  const std::vector<std::u16string> expected = {Progress("deutsch.vld", 2048),
                                                Progress("deutsch.vld", 2048 * 6),
                                                Progress("deutsch.vld", 2048 * 10 + 2048)};
  EXPECT_EQ(ProgressTexts(), expected);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(Narrow(opened_[0]), DataDirectory().File("Documents/deutsch.vld"));
  EXPECT_TRUE(DataDirectory().Read("Documents/deutsch.vld") == body);
  EXPECT_EQ(server_.LastUserAgent(), "QUORVANE: 4.1081"); // the major version and the build, not 4.20
}

// When the shell does not take the file, the download itself still counts as complete: the dialog
// stays open with that status, and it takes a key to close it, hence IDCANCEL.
TEST_F(DownloadDialogTest, FiveFullReadsShowOneTextAndARefusingShellAsksForAManualInstall) {
  ServeCatalogue("dictlist\nFive,10240,five.vld\n");
  ServeFile("five.vld", std::string(2048 * 5, 'v'));
  OpenFilesWithShell(ShellAnswer::Refuses);
  // Set before Show, because the message box opens in the middle of the script and waits for its
  // answer.
  Answer(u"Please install", IDOK);
  Script(IDD_DOWNLOAD_DICTIONARIES, {WaitForTransfer(), WatchProgress(), Press(VK_TSOFT1), WaitForTransfer(),
                                     ExpectStatus(u"Download complete"), Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
  // The sixth read, the next with a text, finds the end.
  EXPECT_EQ(ProgressTexts(), std::vector<std::u16string>{Progress("five.vld", 2048)});
  // The whole text is compared, as the user needs the full path to find the file.
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Please install " +
                                                 testing::Utf16(DataDirectory().File("Documents/five.vld")) +
                                                 u" file manually"});
}

// The transfer is stopped by a flag that the worker notices only when its read returns, hence the
// order: Cancel first, with "Canceling download..." shown while the server still holds, then the
// release, and only then "Download canceled". Cancel pressed once more, with nothing running,
// closes the dialog.
TEST_F(DownloadDialogTest, CancelDuringATransferLeavesNoFileAndDownloadWhileBusyDoesNothing) {
  ServeCatalogue("dictlist\nBig,20480,big.vld\n");
  ServeFile("big.vld", std::string(2048 * 10, 'b'));
  // Three of the ten blocks are sent before the hold, so there is already something received that
  // has to be thrown away.
  server_.HoldAfter(FolderTarget("big.vld"), 2048 * 3);
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), Press(VK_TSOFT1), WaitUntilTheServerHolds(),
          ExpectStatus(u"Downloading file..."), ExpectDownloadKey(KeyState::Disabled),
          // The grayed soft key and the Action key in the list alike.
          Press(VK_TSOFT1), Press(VK_RETURN), Press(VK_TSOFT2), ExpectStatus(u"Canceling download..."),
          Release(), WaitForTransfer(), ExpectStatus(u"Download canceled"), ExpectHint(u""),
          ExpectDownloadKey(KeyState::Enabled), ExpectFileAbsent(DataDirectory(), "big.vld"),
          Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
  // The soft key and the Action key were both pressed during the transfer; a second request would
  // mean that one of them got through.
  EXPECT_EQ(Requests("big.vld"), 1u);
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(DocumentsFiles().empty());
}

// Here the server has not even sent the head of its answer, so the worker is still opening the URL
// when Cancel comes and has not read a byte. The cancellation must be remembered until the opening
// returns, and forgotten again before the next download.
TEST_F(DownloadDialogTest, CancelWhileTheUrlOpensLeavesNoFile) {
  ServeCatalogue("dictlist\nBig,20480,big.vld\n");
  ServeFile("big.vld", std::string(2048 * 10, 'b'));
  server_.HoldBeforeHead(FolderTarget("big.vld"));
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), Press(VK_TSOFT1), WaitUntilTheServerHolds(), Press(VK_TSOFT2),
          ExpectStatus(u"Canceling download..."), Release(), WaitForTransfer(),
          ExpectStatus(u"Download canceled"), ExpectDownloadKey(KeyState::Enabled),
          ExpectFileAbsent(DataDirectory(), "big.vld"),
          // After an ended download another can start: this one comes whole.
          Press(VK_TSOFT1), WaitForTransfer()});
  EXPECT_EQ(Show(), IDOK);
  // The canceled request and the one that came whole. Had the cancellation stuck, the second would
  // have ended like the first.
  EXPECT_EQ(Requests("big.vld"), 2u);
  EXPECT_EQ(DocumentsFiles(), std::vector<std::string>{"big.vld"});
}

// Without a catalogue the dialog has nothing to offer, so unlike a canceled dictionary this ends
// it: the script has no key after the last wait. Download, pressed before Cancel, has no effect.
TEST_F(DownloadDialogTest, CancelWhileTheCatalogueComesClosesTheDialog) {
  ServeCatalogue("dictlist\nBig,20480,big.vld\n");
  server_.HoldBeforeHead(FolderTarget("dictionaries.txt"));
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitUntilTheServerHolds(), ExpectStatus(u"Receiving data..."), Press(VK_TSOFT1), Press(VK_TSOFT2),
          ExpectStatus(u"Canceling download..."), Release(), WaitForTransfer()});
  EXPECT_EQ(Show(), IDCANCEL);
  EXPECT_TRUE(DocumentsFiles().empty());
}

// The first step finds the status already set, with no transfer to wait for. The list stays empty,
// without the "No dictionaries found" item, as nothing is known about what the server has.
// Download changes nothing.
TEST_F(DownloadDialogTest, AServerThatRefusesConnectionsCannotBeReached) {
  StoreAddress(u"DownloadServerUrl",
               "http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::RefusingPort()));
  Script(IDD_DOWNLOAD_DICTIONARIES, {ExpectStatus(u"Unable to connect."), ExpectItems({}), Press(VK_TSOFT1),
                                     ExpectStatus(u"Unable to connect."), Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
}

// Four ways to fail: a file the server does not have, an error status with a page, a connection
// that ends early, and a body without a sensible end. All end with the same status, leave the
// dialog usable for the next item, and keep no file.
TEST_F(DownloadDialogTest, ErrorAnswersAndBrokenTransfersAreNoFiles) {
  // No catalogue: the transfer failed.
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), ExpectStatus(u"Unable to connect."), ExpectItems({}), Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);

  ServeCatalogue("dictlist\nMissing,1,missing.vld\nFailing,1,failing.vld\nBroken,9000,broken.vld\n"
                 "Endless,1000,endless.vld\n");
  // The answer has a body that could be saved like any other, so the status has to be looked at,
  // not just whether bytes came.
  server_.ServeStatus(FolderTarget("failing.vld"), 500, "an error page, not a dictionary");
  // 5000 bytes come of the 9000 announced: the end of the data alone does not make the file whole.
  server_.ServeBrokenOff(FolderTarget("broken.vld"), std::string(5000, 'x'), 9000);
  // Far more than the catalogue's 1000 bytes: the transfer stops past 1 MiB more.
  ServeFile("endless.vld", std::string(3 * 1024 * 1024, 'e'));
  // Broken, Endless, Failing, Missing in the list's order.
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), Press(VK_TSOFT1), WaitForTransfer(), ExpectStatus(u"Download canceled"),
          Press(VK_RIGHT), Press(VK_TSOFT1), WaitForTransfer(), ExpectStatus(u"Download canceled"),
          Press(VK_RIGHT), Press(VK_TSOFT1), WaitForTransfer(), ExpectStatus(u"Download canceled"),
          Press(VK_RIGHT), Press(VK_TSOFT1), WaitForTransfer(), ExpectStatus(u"Download canceled"),
          Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
  // One request for each of the four, so a failed transfer is not tried again behind the user's
  // back.
  EXPECT_EQ(Requests("broken.vld") + Requests("endless.vld") + Requests("failing.vld") +
                Requests("missing.vld"),
            4u);
  EXPECT_TRUE(DocumentsFiles().empty());
  // The shell must never be handed the remains of a failed transfer.
  EXPECT_TRUE(opened_.empty());
}

// Back neither closes the dialog nor changes its status; the soft key that follows is what ends
// it.
TEST_F(DownloadDialogTest, TheBackKeyGoesToTheFocusedControl) {
  ServeCatalogue("dictlist\nDeutsch,1024,deutsch.vld\n");
  Script(IDD_DOWNLOAD_DICTIONARIES,
         {WaitForTransfer(), Press(VK_TBACK), ExpectStatus(u"Ready to download."), Press(VK_TSOFT2)});
  EXPECT_EQ(Show(), IDCANCEL);
}

} // namespace
} // namespace verbalyn
