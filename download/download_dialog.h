// The download dialog (1025): it connects to the maker's download server, lists the catalogue's
// dictionaries that are not installed languages yet, downloads the chosen one on the transfer
// worker and hands it to the shell, which installs it.
#pragma once

#include <memory>
#include <vector>

#include "download/catalogue.h"
#include "download/download_connection.h"
#include "platform/types.h"

namespace verbalyn {

class SpellSettings;

// One showing of the dialog; kept as the dialog's user data.
struct DownloadState {
  // Closes the connection's Internet handle; a worker still running (the dialog ended another way
  // than by its keys) is asked to stop and keeps the connection until it has.
  ~DownloadState();

  std::shared_ptr<DownloadConnection> connection; // null when it could not be made, or failed
  std::vector<CatalogueEntry> catalogue;          // the listed records, in the file's order
  HWND dialogWindow = nullptr;
  HWND menuBar = nullptr;
  bool busy = false; // a transfer runs on the worker
  // What the worker transfers: the catalogue, or the dictionary of record `downloading`.
  bool fetchingCatalogue = false;
  int downloading = -1;
  SpellSettings* settings = nullptr; // whose languages count as installed
};

// Runs dialog 1025 over `owner`. IDOK when it ended after handing a downloaded dictionary to the
// shell; IDCANCEL otherwise.
INT_PTR ShowDownloadDialog(SpellSettings& settings, HWND owner);

// Sets string `stringId` (at most 259 units; 0 or less: the empty text) as the text of the
// dialog's control `controlId`, if it has one, and repaints it at once.
void SetStatusText(HWND dialog, int stringId, int controlId);

} // namespace verbalyn
