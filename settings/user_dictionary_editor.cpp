// The user dictionary editor (dialog 173) and its "Add Word" dialog (174). Each line of the file is
// one item of the list, its bytes widened to the UTF-16 units of the same values; the engine reads
// the same file as blank-separated words.
#include "settings/user_dictionary_editor.h"

#include <memory>
#include <new>
#include <string>

#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/messages.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "settings/dialog_fitting.h"
#include "settings/language_entry.h"

namespace verbalyn {

namespace {

// Enforced by the edit control while typing (EM_LIMITTEXT); the receiving buffer is larger, so a
// typed word is not cut.
constexpr WPARAM kWordLimit = 40;
constexpr int kLineCapacity = kPathCapacity; // 259 characters and the terminator

// Lives on the stack of ShowUserDictionaryEditor while the dialog runs. `path` is borrowed from
// the caller; `modified` is set by a successful add or delete and decides whether Done writes the
// file.
struct EditorState {
  LPCWSTR path = nullptr;
  bool modified = false;
};

struct AddWordState {
  WCHAR word[kPathCapacity] = {};
};

// Adds `line` unless the list already has it, letter case ignored.
void AddLine(HWND list, LPCWSTR line) {
  // Starting at -1 searches the whole list from its top. The first spelling met stays: after
  // "Paris", a line "paris" is not added.
  if (SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line)) ==
      LB_ERR)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

// A file that cannot be opened or read leaves the list empty, without a message; the editor still
// opens.
void LoadFile(HWND list, LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  const DWORD size = GetFileSize(file, nullptr);
  std::unique_ptr<unsigned char[]> bytes;
  DWORD read = 0;
  if (size != INVALID_FILE_SIZE)
    bytes.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(size) + 1]);
  const bool ok = bytes != nullptr && ReadFile(file, bytes.get(), size, &read, nullptr);
  CloseHandle(file);
  if (!ok)
    return;
  // Ends the scan below. It goes after the bytes really read, not after `size`, and the extra byte
  // allocated above makes room for it.
  bytes[read] = 0;

  WCHAR line[kLineCapacity];
  int length = 0;
  for (const unsigned char* p = bytes.get(); *p != 0; ++p) {
    // Since '\r' is skipped, LF and CR LF files give the same items: "cat\r\ndog" adds "cat" here
    // and "dog" after the loop.
    if (*p == '\n') {
      line[length] = 0;
      AddLine(list, line);
      length = 0;
    } else if (*p != '\r' && length < kLineCapacity - 1) {
      // A line longer than the buffer keeps its first 259 characters.
      line[length++] = *p;
    }
  }
  // A file written without a final line end still has its last line.
  if (length > 0) {
    line[length] = 0;
    AddLine(list, line);
  }
}

// Writes every non-empty item, as its characters' low bytes and CR LF, to a new file beside
// `path` and renames it over `path`. The old file is held without sharing meanwhile, so a spell
// check reading it makes the save fail rather than lose either side's words.
[[nodiscard]] bool SaveFile(HWND list, LPCWSTR path) {
  // Only a sharing violation stops the save here. A missing file is no obstacle: the rename then
  // creates it.
  HANDLE old = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (old == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
    return false;
  const std::u16string temporary = std::u16string(path) + u".new";
  HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  // `ok` runs through all the steps below: the first failure ends the loop, skips the rename and
  // leads to the temporary file's removal.
  bool ok = out != INVALID_HANDLE_VALUE;
  const int count = ok ? static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)) : 0;
  for (int i = 0; ok && i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length <= 0)
      continue; // an empty line is shown, never written
    // LB_GETTEXT also writes a terminator, which LB_GETTEXTLEN does not count; the extra unit
    // holds it and the resize drops it again.
    std::u16string item(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    std::string bytes;
    bytes.reserve(item.size() + 2);
    // Undoes the widening of LoadFile: byte 0xE9 was shown as U+00E9 and goes back as 0xE9.
    for (char16_t unit : item)
      bytes += static_cast<char>(unit & 0xFF);
    bytes += "\r\n";
    DWORD written = 0;
    // A write that stores fewer bytes than asked, as on a full disk, counts as a failure too.
    ok = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
  }
  // The new file was opened without sharing, so it has to be closed before it can be renamed. A
  // failed close also keeps it from replacing the old one.
  if (out != INVALID_HANDLE_VALUE && !CloseHandle(out))
    ok = false;
  if (ok)
    ok = MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) != 0;
  // Deletes the temporary file only if this call managed to create it.
  if (!ok && out != INVALID_HANDLE_VALUE)
    DeleteFileW(temporary.c_str());
  if (old != INVALID_HANDLE_VALUE)
    CloseHandle(old);
  return ok;
}

// Counts every unit up to the space as blank, so tabs and control characters too. The engine
// splits the file at blanks, so "New York" as one item would be read as two words.
bool HasBlank(std::u16string_view text) {
  for (char16_t c : text)
    if (c <= u' ')
      return true;
  return false;
}

INT_PTR CALLBACK AddWordProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    // Only WM_INITDIALOG brings the state pointer; keeping it in the dialog lets later WM_COMMAND
    // messages find it.
    SetWindowLongW(dialog, DWL_USER, lParam);
    SendDlgItemMessageW(dialog, IDC_WORD_EDIT, EM_LIMITTEXT, kWordLimit, 0);
    InitDialogWithMenuBar(dialog, IDR_ADD_WORD_MENU_BAR, DialogFit::FitControls);
    return TRUE;
  case WM_COMMAND: {
    auto* state = reinterpret_cast<AddWordState*>(GetWindowLongW(dialog, DWL_USER));
    const WORD command = LOWORD(wParam);
    if (command == IDOK || command == IDM_DONE) {
      GetDlgItemTextW(dialog, IDC_WORD_EDIT, state->word, kPathCapacity);
      // "Done" on an empty field ends as a cancel, so AddWord has nothing to add.
      EndDialog(dialog, state->word[0] != 0 ? IDOK : IDCANCEL);
    } else if (command == IDCANCEL || command == IDM_CANCEL) {
      EndDialog(dialog, IDCANCEL);
    }
    return TRUE;
  }
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return FALSE;
  default:
    return FALSE;
  }
}

// Trims the typed text at both ends, then drops it if it is empty, has a blank inside or is
// already listed: "  cat " becomes "cat". `modified` is set only once the list has really taken
// the word.
void AddWord(HWND dialog, EditorState& state) {
  AddWordState typed;
  if (RunProgramDialog(IDD_ADD_WORD, dialog, AddWordProcedure, reinterpret_cast<LPARAM>(&typed)) != IDOK)
    return;
  std::u16string_view word(typed.word);
  while (!word.empty() && word.back() <= u' ')
    word.remove_suffix(1);
  while (!word.empty() && word.front() <= u' ')
    word.remove_prefix(1);
  if (word.empty() || HasBlank(word))
    return;
  // The trimmed view may end before the terminator of `typed.word`, while the list messages need a
  // terminated string, hence the copy.
  const std::u16string text(word);
  HWND list = GetDlgItem(dialog, IDC_WORD_LIST);
  if (SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(text.c_str())) != LB_ERR)
    return;
  const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Covers both LB_ERR and LB_ERRSPACE, which are negative.
  if (index < 0)
    return;
  // LB_ADDSTRING answers with the item's actual place, which in a sorted list need not be the
  // last.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SetFocus(list);
  state.modified = true;
}

void DeleteWord(HWND dialog, EditorState& state) {
  HWND list = GetDlgItem(dialog, IDC_WORD_LIST);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR)
    return;
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An empty line has length 0 and still needs one unit for its terminator.
  std::u16string item(static_cast<std::size_t>(length > 0 ? length : 0) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
  if (ShowMessageWithText(dialog, IDS_CONFIRM_DELETE_WORD, item.c_str(), kQuestionBox) != IDYES)
    return;
  // Only the list changes here; the file keeps the word until Done saves.
  SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  state.modified = true;
}

// An unchanged list closes without touching the file. After a failed save the dialog stays open
// with `modified` still set, so the words are kept and "Done" can be tried again.
void Done(HWND dialog, const EditorState& state) {
  if (state.modified && !SaveFile(GetDlgItem(dialog, IDC_WORD_LIST), state.path)) {
    ShowMessageWithText(dialog, IDS_CANNOT_SAVE_USER_DICTIONARY, state.path, kWarningBox);
    return;
  }
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK EditorProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    SetWindowLongW(dialog, DWL_USER, lParam);
    const auto* state = reinterpret_cast<const EditorState*>(lParam);
    LoadFile(GetDlgItem(dialog, IDC_WORD_LIST), state->path);
    InitDialogWithMenuBar(dialog, IDR_USER_DICTIONARY_MENU_BAR, DialogFit::FitControls);
    return TRUE;
  }
  case WM_COMMAND: {
    auto* state = reinterpret_cast<EditorState*>(GetWindowLongW(dialog, DWL_USER));
    switch (LOWORD(wParam)) {
    case IDOK:
      Done(dialog, *state);
      break;
    case IDCANCEL:
      // Additions and deletions exist only in the list until saved, so closing is enough to drop
      // them.
      EndDialog(dialog, IDCANCEL);
      break;
    case IDM_ADD_WORD:
      AddWord(dialog, *state);
      break;
    case IDM_DELETE_WORD:
      DeleteWord(dialog, *state);
      break;
    default:
      break;
    }
    return TRUE;
  }
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return FALSE;
  default:
    return FALSE;
  }
}

} // namespace

// True means the dialog closed through Done, whether or not anything had to be written. `path` is
// not copied and must stay valid until this returns.
bool ShowUserDictionaryEditor(LPCWSTR path, HWND owner) {
  if (path == nullptr)
    return false;
  EditorState state;
  state.path = path;
  return RunProgramDialog(IDD_USER_DICTIONARY, owner, EditorProcedure, reinterpret_cast<LPARAM>(&state)) ==
         IDOK;
}

} // namespace verbalyn
