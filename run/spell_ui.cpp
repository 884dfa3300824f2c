// The exported SpellUI_ calls over the process's settings object and one SpellRun per check.
#include "run/spell_ui.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "run/spell_run.h"
#include "settings/options_dialogs.h"
#include "settings/process_settings.h"

namespace {

using verbalyn::ProcessSettings;
using verbalyn::SpellRun;

// Plain C functions give a host program spell checking, the spelling options and the language
// list. Settings calls go straight to the one object that ProcessSettings() returns, so a language
// chosen or a flag set by one call is seen by the next. A check builds its own SpellRun over that
// object, lets Run do the work, then reads `cancelled` before it calls Finish, and frees the run
// on return.
constexpr DWORD kNoCompletedMessage = 0x1;

// Finds the end of the text already in `buffer`, so the buffer must hold a terminated text, if
// only an empty one. The added 1 copies the terminator too: "ab" takes 3 units, 6 bytes.
void Append(LPWSTR buffer, LPCWSTR text) {
  LPWSTR end = buffer + wcslen(buffer);
  std::memcpy(end, text, (wcslen(text) + 1) * sizeof(WCHAR));
}

} // namespace

extern "C" {

// The result of Run is dropped here, and the message comes before Finish; SpellUI_SpellCheckEx
// does these two in the other order.
BOOL SpellUI_SpellCheck(HWND target, HWND owner) {
  std::unique_ptr<SpellRun> run(new (std::nothrow) SpellRun(ProcessSettings(), owner));
  if (run == nullptr)
    return FALSE;
  run->Run(target);
  if (!run->cancelled) {
    verbalyn::ShowMessage(owner, verbalyn::IDS_COMPLETED_CHECKING, verbalyn::kInfoBox);
    run->Finish(target);
  }
  return TRUE;
}

BOOL SpellUI_SpellCheckEx(HWND target, HWND owner, DWORD flags) {
  std::unique_ptr<SpellRun> run(new (std::nothrow) SpellRun(ProcessSettings(), owner));
  if (run == nullptr)
    return FALSE;
  int result = run->Run(target);
  // Cancelling is tested before anything else, so a cancelled run gets neither Finish nor a
  // message, whatever `result` holds.
  if (run->cancelled)
    return FALSE;
  // Finish also follows a run that gave 0; only the message and the answer depend on `result`.
  run->Finish(target);
  if (result != 0 && (flags & kNoCompletedMessage) == 0)
    verbalyn::ShowMessage(owner, verbalyn::IDS_COMPLETED_CHECKING, verbalyn::kInfoBox);
  return result != 0;
}

BOOL SpellUI_OptionsDialog(HWND owner) {
  verbalyn::ShowOptionsDialog(ProcessSettings(), owner);
  return TRUE;
}

int SpellUI_LoadConfig() { return ProcessSettings().Load() ? 1 : 0; }

void SpellUI_GetUserDictName(LPWSTR buffer) {
  StringCchCopyW(buffer, verbalyn::kPathCapacity, ProcessSettings().UserDictionaryPath());
}

int SpellUI_ShowMainDialog() { return ProcessSettings().showMainDlg != 0 ? 1 : 0; }

BOOL SpellUI_SelectLanguage(LPCWSTR name) { return ProcessSettings().SelectLanguage(name) ? TRUE : FALSE; }

void SpellUI_AppendLanguages(LPWSTR buffer) {
  verbalyn::SpellSettings& settings = ProcessSettings();
  for (int i = 0; i < settings.languageCount; ++i) {
    // The text grows in place, one whole element per language. A language without a name still
    // gets an element, an empty one, so positions in the list stay equal to language indexes.
    Append(buffer, i == settings.currentIndex ? u"<option selected>" : u"<option>");
    if (LPCWSTR name = settings.LanguageName(i))
      Append(buffer, name);
    Append(buffer, u"</option>");
  }
}

void SpellUI_UseClipboard(int use) { ProcessSettings().useClipboard = static_cast<DWORD>(use); }

int SpellUI_IsUsingClipboard() { return static_cast<int>(ProcessSettings().useClipboard); }

} // extern "C"
