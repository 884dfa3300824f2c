// The download dialog on a headless device against the tests' HTTP server, which the device's
// download server setting names: a settings object whose languages count as installed, files
// handed to the shell recorded, and steps that wait for the transfer worker and read the dialog
// as the person sees it.
#pragma once

#include <string>
#include <vector>

#include "download/download_dialog.h"
#include "settings/spell_settings.h"
#include "tests/platform/local_http_server.h"
#include "tests/settings/dialog_script.h"

namespace verbalyn::testing {

class DownloadTest : public DialogScriptTest {
public:
  // REG_SZ `name` under the local machine's key of the program.
  static void StoreAddress(const char16_t* name, const std::string& url);
  // "/install/verbalyn/" and `file`: where the server keeps the download folder's files.
  static std::string FolderTarget(const std::string& file) { return "/install/verbalyn/" + file; }
  // The dialog's state as its procedure keeps it.
  static DownloadState& StateOf(HWND dialog);

protected:
  DownloadTest();
  ~DownloadTest() override;

  void ServeFile(const std::string& file, std::string body) {
    server_.Serve(FolderTarget(file), std::move(body));
  }
  void ServeCatalogue(std::string text) { ServeFile("dictionaries.txt", std::move(text)); }
  // The languages of `settings_`, which count as installed.
  void SetLanguages(const std::vector<std::u16string>& names);
  // Files handed to the shell are recorded in `opened_` and taken or refused.
  enum class ShellAnswer { Takes, Refuses };
  void OpenFilesWithShell(ShellAnswer answer);

  INT_PTR Show() { return ShowDownloadDialog(settings_, app_); }

  // Waits for the transfer worker to end (the catalogue's, then each download's).
  static Step WaitForTransfer();
  static Step ExpectStatus(std::u16string text);
  static Step ExpectHint(std::u16string text);
  enum class KeyState { Enabled, Disabled };
  static Step ExpectDownloadKey(KeyState state);
  static Step ExpectItems(std::vector<std::u16string> items);
  // From then on every text set in the progress control goes to `progress_`.
  Step WatchProgress();
  // Names of the files in the device's documents folder.
  std::vector<std::string> DocumentsFiles() const;

  LocalHttpServer server_;
  SpellSettings settings_{u"/device/Program Files/Verbalyn/VerbalynSP"};
  std::vector<std::u16string> progress_;
  std::vector<std::u16string> opened_;
};

} // namespace verbalyn::testing
