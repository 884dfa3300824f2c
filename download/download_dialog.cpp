// The download dialog's procedure: the catalogue's fetch and list, the download, its cancel and
// its end, and the hand-over to the shell.
#include "download/download_dialog.h"

#include <new>
#include <string>

#include "download/dictionary_installer.h"
#include "download/download_messages.h"
#include "download/download_worker.h"
#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/messages.h"
#include "platform/shell_api.h"
#include "platform/window_api.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "settings/dialog_fitting.h"
#include "settings/web_addresses.h"

namespace verbalyn {

namespace {

constexpr const WCHAR* kCatalogueFile = u"dictionaries.txt";

// Null until Open has stored the pointer, which is why DownloadProcedure tests it before use.
DownloadState* StateOf(HWND dialog) {
  return reinterpret_cast<DownloadState*>(GetWindowLongW(dialog, DWL_USER));
}

// The button is found by its command identifier, and the mask limits the change to its state.
// Greying it is a visible sign only; the `busy` test in DownloadProcedure is what stops a second
// start.
void EnableDownloadKey(const DownloadState& state, bool enabled) {
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  info.fsState = enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
  SendMessageW(state.menuBar, TB_SETBUTTONINFO, IDM_START_DOWNLOAD, reinterpret_cast<LPARAM>(&info));
}

// Fills the progress control, which has no other use while there is nothing to download.
void ShowWebSiteHint(HWND dialog) {
  WCHAR format[kMessageCapacity] = {};
  LoadStringW(ModuleInstance(), IDS_DOWNLOAD_FROM_WEB_SITE, format, kMessageCapacity);
  WCHAR text[kMessageCapacity] = {};
  StringCchPrintfW(text, kMessageCapacity, format, WebSiteText().c_str());
  HWND control = GetDlgItem(dialog, IDC_DOWNLOAD_PROGRESS);
  SetWindowTextW(control, text);
  UpdateWindow(control);
}

// The handle is closed explicitly because a worker may still share the connection, in which case
// reset() alone would not run its destructor. Afterwards the null pointer makes StartDownload
// return at once.
void ConnectionFailed(DownloadState& state) {
  if (state.connection)
    CloseInternetHandle(*state.connection);
  state.connection.reset();
  SetStatusText(state.dialogWindow, IDS_UNABLE_TO_CONNECT, IDC_DOWNLOAD_STATUS);
}

// The catalogue file's bytes, one more than the limit at most (so a larger file is seen as such);
// the file is deleted whether or not it could be read.
std::vector<std::uint8_t> ReadAndDelete(LPCWSTR path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    // With a limit of 10000 the buffer holds 10001 bytes, so an oversized file arrives as 10001
    // bytes and ParseCatalogue returns no records for it.
    bytes.resize(kCatalogueLimit + 1);
    DWORD read = 0;
    // A failed read counts as an empty file, which parses to no records.
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
      read = 0;
    bytes.resize(read);
    CloseHandle(file);
  }
  DeleteFileW(path);
  return bytes;
}

// Adds the records that are not installed yet to both the list box and state.catalogue. The latter
// holds just the listed ones, so its indexes differ from those of `records`.
void ListCatalogue(DownloadState& state, const std::vector<CatalogueEntry>& records) {
  HWND dialog = state.dialogWindow;
  HWND list = GetDlgItem(dialog, IDC_DICTIONARY_LIST);
  for (const CatalogueEntry& record : records) {
    if (IsInstalled(record, *state.settings))
      continue;
    WCHAR item[64] = {};
    // Whole kilobytes, rounded down: 1536000 bytes show as 1500 KB and 700 bytes as 0 KB. The
    // longest text has 39 units of name, 7 digits and 6 other units, 52 in all, and fits.
    StringCchPrintfW(item, 64, u"%s (%d KB)", record.name, static_cast<int>(record.size / 1024));
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // A negative index is a list box error. Skipping before the push_back keeps a record without
    // an item out of the catalogue.
    if (index < 0)
      continue;
    state.catalogue.push_back(record);
    // The list sorts its items: the item's data is the one link to its record.
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
                 static_cast<LPARAM>(state.catalogue.size() - 1));
  }
  if (state.catalogue.empty()) {
    WCHAR none[kMessageCapacity] = {};
    LoadStringW(ModuleInstance(), IDS_NO_DICTIONARIES_FOUND, none, kMessageCapacity);
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none));
    // The message is an ordinary, selectable item; -1 marks it as having no record, and
    // StartDownload refuses negative data.
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), -1);
    SetStatusText(dialog, IDS_NOTHING_TO_DOWNLOAD, IDC_DOWNLOAD_STATUS);
    ShowWebSiteHint(dialog);
  } else {
    SetStatusText(dialog, IDS_READY_TO_DOWNLOAD, IDC_DOWNLOAD_STATUS);
    SetStatusText(dialog, IDS_SELECT_AND_DOWNLOAD, IDC_DOWNLOAD_PROGRESS);
  }
  // Selecting the first item lets the download command work without a choice being made first.
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
}

void Open(HWND dialog, DownloadState& state) {
  state.dialogWindow = dialog;
  // The pointer must be stored before DLM_FETCHCATALOGUE is handled, since the procedure ignores
  // messages while it is null.
  SetWindowLongW(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&state));
  state.menuBar = InitDialogWithMenuBar(dialog, IDR_DOWNLOAD_DICTIONARIES_MENU_BAR, DialogFit::FitControls);
  SetStatusText(dialog, IDS_INITIALIZING_CONNECTION, IDC_DOWNLOAD_STATUS);
  try {
    state.connection = std::make_shared<DownloadConnection>(DownloadServerUrl(), DownloadFolderUrl(), dialog);
  } catch (const std::bad_alloc&) {
    // Without memory the dialog still opens, with no connection; FetchCatalogue and StartDownload
    // both test for that.
    state.connection.reset();
  }
  // Posted, not called, so that WM_INITDIALOG returns before the connection is made, which can
  // hold this thread for up to 25 seconds.
  PostMessageW(dialog, DLM_FETCHCATALOGUE, 0, 0);
  SetStatusText(dialog, IDS_CONNECTING_TO_INTERNET, IDC_DOWNLOAD_STATUS);
}

// The connection is made on the dialog's thread (within its time-out); the catalogue then comes
// on the worker, so that the dialog can still be cancelled while it does.
void FetchCatalogue(DownloadState& state) {
  state.catalogue.clear();
  if (!state.connection)
    return;
  if (!OpenInternetHandle(*state.connection)) {
    ConnectionFailed(state);
    return;
  }
  SetStatusText(state.dialogWindow, IDS_RECEIVING_DATA, IDC_DOWNLOAD_STATUS);
  EnableDownloadKey(state, false);
  // TransferEnded gets the same message for a catalogue and a dictionary, and this flag tells it
  // which one ended.
  state.fetchingCatalogue = true;
  state.busy = StartDownloadWorker(state.connection, kCatalogueFile, kCatalogueLimit, Progress::Hidden);
  // No worker means no end message, so the flag and the key are put back here.
  if (!state.busy) {
    state.fetchingCatalogue = false;
    EnableDownloadKey(state, true);
    ConnectionFailed(state);
  }
}

// Runs on the dialog's thread after the worker's end message, when localPath may be read; an empty
// path means the transfer failed or was cancelled.
void CatalogueArrived(DownloadState& state) {
  DownloadConnection& connection = *state.connection;
  const bool arrived = connection.localPath[0] != 0;
  std::vector<std::uint8_t> text;
  // Read and deleted before the cancel test, so that a catalogue that came in whole just before
  // the cancel leaves no file behind.
  if (arrived)
    text = ReadAndDelete(connection.localPath);
  // Cancel while the catalogue came: the person wants to leave.
  if (connection.cancelRequested) {
    EndDialog(state.dialogWindow, IDCANCEL);
    return;
  }
  if (!arrived) {
    // This resets state.connection, so the local reference `connection` must not be used after it.
    ConnectionFailed(state);
    return;
  }
  SetStatusText(state.dialogWindow, 0, IDC_DOWNLOAD_STATUS);
  ListCatalogue(state, ParseCatalogue(text));
}

void StartDownload(DownloadState& state) {
  if (!state.connection)
    return;
  HWND dialog = state.dialogWindow;
  HWND list = GetDlgItem(dialog, IDC_DICTIONARY_LIST);
  // LB_ERR means that no item is selected.
  const LRESULT item = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (item == LB_ERR)
    return;
  const LRESULT record = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  // The item's data is an index into state.catalogue; the "none found" item carries -1 and ends
  // here.
  if (record < 0 || record >= static_cast<LRESULT>(state.catalogue.size()))
    return;
  SetStatusText(dialog, IDS_DOWNLOADING_FILE, IDC_DOWNLOAD_STATUS);
  SetStatusText(dialog, 0, IDC_DOWNLOAD_PROGRESS);
  EnableDownloadKey(state, false);
  // Kept until the transfer ends, when TransferEnded takes the display name from this record.
  state.downloading = static_cast<int>(record);
  const CatalogueEntry& entry = state.catalogue[static_cast<std::size_t>(record)];
  state.busy = StartDownloadWorker(state.connection, entry.file, entry.size, Progress::Shown);
}

// An idle dialog closes at once. A busy one just raises the flag and stays open until the worker
// reports its end: TransferEnded then closes it if the catalogue was coming, or shows the
// cancelled text for a dictionary.
void Cancel(DownloadState& state) {
  if (!state.busy) {
    EndDialog(state.dialogWindow, IDCANCEL);
    return;
  }
  SetStatusText(state.dialogWindow, IDS_CANCELING_DOWNLOAD, IDC_DOWNLOAD_STATUS);
  state.connection->cancelRequested = true;
}

// An end message that arrives while no transfer is marked as running is ignored. Clearing `busy`
// first lets the next command start a new download or close the dialog.
void TransferEnded(DownloadState& state) {
  if (!state.busy)
    return;
  HWND dialog = state.dialogWindow;
  state.busy = false;
  SetStatusText(dialog, 0, IDC_DOWNLOAD_PROGRESS);
  EnableDownloadKey(state, true);
  if (state.fetchingCatalogue) {
    state.fetchingCatalogue = false;
    CatalogueArrived(state);
    return;
  }
  DownloadConnection& connection = *state.connection;
  // Failure and cancel both leave the path empty, so both show the same text.
  if (connection.localPath[0] == 0) {
    SetStatusText(dialog, IDS_DOWNLOAD_CANCELED, IDC_DOWNLOAD_STATUS);
    return;
  }
  SetStatusText(dialog, IDS_DOWNLOAD_COMPLETE, IDC_DOWNLOAD_STATUS);
  // The name must be registered before the file is opened, because InstallDictionary looks it up
  // by path. Name and shell call use the same localPath text, as that lookup is exact.
  NameDownloadedDictionary(connection.localPath,
                           state.catalogue[static_cast<std::size_t>(state.downloading)].name);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = dialog;
  info.lpVerb = u"open";
  info.lpFile = connection.localPath;
  info.nShow = 0;
  // The dialog closes once the shell has taken the file. Otherwise it stays open, the downloaded
  // file is kept, and the message shows its path for installing by hand.
  if (ShellExecuteEx(&info)) {
    EndDialog(dialog, IDOK);
    return;
  }
  ShowMessageWithText(dialog, IDS_INSTALL_MANUALLY, connection.localPath, kWarningBox);
}

INT_PTR CALLBACK DownloadProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Open(dialog, *reinterpret_cast<DownloadState*>(lParam));
    return 0;
  }
  // Messages can arrive before WM_INITDIALOG, when no state is stored yet.
  DownloadState* state = StateOf(dialog);
  if (state == nullptr)
    return 0;
  switch (message) {
  case DLM_FETCHCATALOGUE:
    FetchCatalogue(*state);
    return 0;
  case DLM_DOWNLOADDONE:
    TransferEnded(*state);
    return 0;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDM_START_DOWNLOAD:
    case IDOK:
      // One worker at a time: IDOK can arrive even while the menu key is greyed.
      if (!state->busy)
        StartDownload(*state);
      break;
    // The three ways to leave share one path, so leaving during a transfer first cancels it.
    case IDCANCEL:
    case IDM_DONE:
    case IDM_CANCEL_DOWNLOAD:
      Cancel(*state);
      break;
    }
    return 0;
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return 0;
  }
  return 0;
}

} // namespace

// A worker may still be running and share the connection; closing the handle here asks it to stop,
// and the connection itself lives until the worker lets go.
DownloadState::~DownloadState() {
  if (connection)
    CloseInternetHandle(*connection);
}

INT_PTR ShowDownloadDialog(SpellSettings& settings, HWND owner) {
  // The state lives on this stack frame and the window keeps a bare pointer to it, so the dialog
  // must have ended before this function returns.
  DownloadState state;
  state.settings = &settings;
  return RunProgramDialog(IDD_DOWNLOAD_DICTIONARIES, owner, DownloadProcedure,
                          reinterpret_cast<LPARAM>(&state));
}

// An identifier of 0 or less loads nothing, so the empty text clears the control. A control the
// dialog lacks is skipped.
void SetStatusText(HWND dialog, int stringId, int controlId) {
  WCHAR text[kMessageCapacity] = {};
  if (stringId > 0)
    LoadStringW(ModuleInstance(), static_cast<UINT>(stringId), text, kMessageCapacity);
  if (HWND control = GetDlgItem(dialog, controlId)) {
    SetWindowTextW(control, text);
    UpdateWindow(control);
  }
}

} // namespace verbalyn
