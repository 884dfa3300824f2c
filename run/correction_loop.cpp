// The correction loop of a SpellRun: the engine opened for the run, the region scanned report by
// report, replace-list words corrected at once, the popup menus for the others, and the questions
// at the end of a region.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/device.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "run/spell_run.h"
#include "run/spell_ui.h"
#include "run/target_window.h"

namespace verbalyn {

namespace {

// Drives one check from opening the engine to closing it. Run moves a read position through a
// snapshot of the text while replacements go into the live window, so lengthDelta is added to a
// report's offset before anything is selected there. A reported word is highlighted, then either
// overwritten with the engine's proposal or offered in a menu, whose answer comes back as a
// command number and, for a suggestion, in chosen_. On both paths scanned moves past the token
// before AccountReplacement runs, which measures from there. Once the main dictionary is open, the
// way out is through EndRun.
constexpr int kMenuTextCapacity = 260;

void ShowWaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
void HideWaitCursor() { SetCursor(nullptr); }

// Maps each byte to the code unit of the same value, with no code page involved. The cast keeps a
// signed char from being sign-extended: byte 0xE9 becomes U+00E9, not 0xFFE9. CorrectWord relies
// on this when it turns a chosen item back into bytes.
std::u16string Widen(const char* text) {
  std::u16string wide;
  for (const char* p = text; *p != 0; ++p)
    wide.push_back(static_cast<unsigned char>(*p));
  return wide;
}

std::u16string LoadText(UINT id) {
  WCHAR buffer[kMenuTextCapacity] = {};
  LoadStringW(ModuleInstance(), id, buffer, kMenuTextCapacity);
  return buffer;
}

void AppendCommand(HMENU menu, UINT flags, UINT command, const std::u16string& text) {
  AppendMenuW(menu, flags, command, text.c_str());
}

// The word as a grayed title with a separator under it.
void AppendTitle(HMENU menu, const char* word) {
  // The title borrows IDM_IGNORE, but a grayed item cannot be chosen, so the number only fills the
  // slot.
  AppendCommand(menu, MF_GRAYED, IDM_IGNORE, Widen(word));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void AppendIgnoreCommands(HMENU menu) {
  AppendCommand(menu, MF_STRING, IDM_IGNORE, LoadText(IDS_IGNORE));
  AppendCommand(menu, MF_STRING, IDM_IGNORE_ALL, LoadText(IDS_IGNORE_ALL));
  AppendCommand(menu, MF_STRING, IDM_ADD_TO_DICTIONARY, LoadText(IDS_ADD_TO_DICTIONARY));
}

// The generator's suggestions: distinct ones only, and the generator is asked no further once
// six are in. Answers how many were appended.
int AppendGeneratedSuggestions(HMENU menu, void* engine, const char* word) {
  char suggestions[kMaxSuggestions][kSuggestionCapacity] = {};
  int count = 0;
  char buffer[kSuggestionCapacity] = {};
  std::strncpy(buffer, word, kSuggestionCapacity - 1);
  // The first call receives the word in the buffer and the engine writes a suggestion over it;
  // later calls receive an emptied buffer, so the word itself is passed once.
  while (count < kMaxSuggestions && SC_SpellSuggest(engine, buffer) != 0) {
    buffer[kSuggestionCapacity - 1] = 0;
    const bool seen = std::any_of(suggestions, suggestions + count,
                                  [&](const char* s) { return std::strcmp(s, buffer) == 0; });
    if (!seen) {
      std::strcpy(suggestions[count], buffer);
      // A duplicate does not advance count, so the command numbers run without gaps from
      // IDM_FIRST_SUGGESTION.
      AppendCommand(menu, MF_STRING, IDM_FIRST_SUGGESTION + static_cast<UINT>(count), Widen(buffer));
      ++count;
    }
    buffer[0] = 0;
  }
  return count;
}

// The ranked suggester's best six, in its order; each is shown once, as the generator's are.
// The call gives them in the typed word's capitalisation and with its final period already.
int AppendRankedSuggestions(HMENU menu, void* engine, const char* word) {
  char list[kMaxSuggestions * kSuggestionCapacity] = {};
  const int found = SC_SpellSuggestRanked(engine, word, list, static_cast<int>(sizeof list), kMaxSuggestions);
  const char* shown[kMaxSuggestions] = {};
  int count = 0;
  const char* next = list;
  // The list holds zero-terminated strings back to back: after "cat" next moves on 4 bytes, after
  // "cart" 5. The step sits in the loop header so that a skipped duplicate is stepped over too.
  for (int i = 0; i < found && count < kMaxSuggestions; ++i, next += std::strlen(next) + 1) {
    if (std::any_of(shown, shown + count, [&](const char* s) { return std::strcmp(s, next) == 0; }))
      continue;
    shown[count] = next;
    AppendCommand(menu, MF_STRING, IDM_FIRST_SUGGESTION + static_cast<UINT>(count), Widen(next));
    ++count;
  }
  return count;
}

} // namespace

int SpellRun::Run(HWND window) {
  scanned = 0;
  lengthDelta = 0;
  inkShift = 0;
  target = window;
  isInkControl = IsInkWindow(window);
  if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); font != nullptr) {
    LOGFONTW description{};
    // Only a positive lfHeight is used, so height 16 gives 20; a negative height or no font leaves
    // lineHeight as it was.
    if (GetObjectW(font, sizeof description, &description) > 0 && description.lfHeight > 0)
      lineHeight = description.lfHeight + 4;
  }
  if (!CaptureText(window))
    return 0;
  if (SC_SpellInit(&engine) != SC_OK || engine == nullptr) {
    ShowMessage(owner, IDS_NOT_ENOUGH_MEMORY, MB_ICONEXCLAMATION);
    text.reset();
    return 0;
  }
  SC_SpellOptions(engine, static_cast<long>(options));
  if (SC_SpellOpenMdr(engine, mainDictPath.c_str()) != SC_OK) {
    ShowMessageWithText(owner, IDS_CANNOT_INITIALIZE_DICTIONARY, mainDictPath.c_str(), MB_ICONEXCLAMATION);
    // EndRun is not used here because no dictionary is open yet; just the engine and the snapshot
    // have to go.
    SC_SpellClose(&engine);
    text.reset();
    return 0;
  }
  // The user dictionary is optional: if it does not open, the check goes on without a message.
  if (!userDictPath.empty())
    SC_SpellOpenUdr(engine, userDictPath.c_str());
  ShowWaitCursor();

  for (;;) {
    // ShowMenus and EndOfRegion take the wait cursor away, so each pass puts it back.
    ShowWaitCursor();
    // The engine sees only the unscanned rest, so errorOffset counts from here. With scanned 0, an
    // error at 6 and a token of 5, the next call starts 11 characters into the region.
    scb->text = text.get() + regionStart + scanned;
    scb->textLength = static_cast<unsigned short>(regionLength - scanned);
    SC_SpellCheckBuffer(engine, scb.get());
    if (scb->errorKind == SCB_AUTO_REPLACE) {
      // ApplyAutoReplace computes the word's place from scanned, so it has to run before scanned
      // moves on.
      const bool replaced = ApplyAutoReplace();
      scanned += scb->errorOffset + scb->tokenLength;
      if (replaced)
        AccountReplacement(static_cast<int>(std::strlen(scb->proposal)) - scb->wordLength);
      continue;
    }
    if (scb->errorKind == SCB_NO_ERROR) {
      if (EndOfRegion() == Pass::EndRun)
        break;
      continue;
    }
    // This is a position in the live window: regionStart 10, lengthDelta 2, scanned 20 and
    // errorOffset 5 give 37, while the word lies at 35 in the snapshot.
    const std::uint32_t wordStart =
        regionStart + static_cast<std::uint32_t>(lengthDelta) + scanned + scb->errorOffset;
    scanned += scb->errorOffset + scb->tokenLength;
    // A word that cannot be found in the window is passed over. As scanned has already moved, the
    // same word is not reported again and again.
    if (!HighlightRange(window, static_cast<int>(wordStart), static_cast<int>(wordStart + scb->wordLength),
                        InkResync::FindWord))
      continue;
    if (CorrectWord(wordStart) == Pass::EndRun)
      break;
  }
  EndRun();
  return 1;
}

UINT SpellRun::ShowMenus(const char* word, std::uint32_t wordStart) {
  RECT exclude{};
  const LRESULT first = SendMessageW(target, EM_POSFROMCHAR, wordStart, 0);
  if (first == -1) {
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    exclude = {x, y, x + lineHeight, y + lineHeight};
  } else {
    // The halves are read as signed, since a character scrolled out of view can have negative
    // coordinates: 0xFFF6 means -10.
    POINT a{static_cast<SHORT>(LOWORD(static_cast<DWORD>(first))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD>(first)))};
    ClientToScreen(target, &a);
    POINT b = a;
    const LRESULT last = SendMessageW(target, EM_POSFROMCHAR, wordStart + scb->wordLength, 0);
    if (last != -1) {
      b = {static_cast<SHORT>(LOWORD(static_cast<DWORD>(last))),
           static_cast<SHORT>(HIWORD(static_cast<DWORD>(last)))};
      ClientToScreen(target, &b);
    }
    // The word's end may lie on a lower line and further left, so the corners are sorted. Points
    // (300,40) and (20,60) with lineHeight 20 give 20, 40, 300, 80.
    exclude = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) + lineHeight};
  }

  HMENU menu = CreatePopupMenu();
  if (menu == nullptr)
    return IDM_IGNORE;
  AppendTitle(menu, word);
  const int count = rankedSuggestions ? AppendRankedSuggestions(menu, engine, word)
                                      : AppendGeneratedSuggestions(menu, engine, word);
  if (count == 0)
    AppendCommand(menu, MF_GRAYED, IDM_IGNORE, LoadText(IDS_NO_SUGGESTIONS));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // Up to three suggestions leave room for the ignore commands; with four to six these move to a
  // second menu behind one item.
  if (count <= 3)
    AppendIgnoreCommands(menu);
  else
    AppendCommand(menu, MF_STRING, IDM_MORE_COMMANDS, LoadText(IDS_MENU));
  AppendCommand(menu, MF_STRING, IDM_CANCEL_CHECK, LoadText(IDS_CANCEL_CHECK));

  HideWaitCursor();
  // The menu opens at the rectangle's lower left corner, and the exclusion keeps it off the word
  // when it has to be placed elsewhere.
  TPMPARAMS params{sizeof(TPMPARAMS), exclude};
  auto command =
      static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, exclude.left, exclude.bottom, target, &params));
  if (command == IDM_MORE_COMMANDS) {
    DestroyMenu(menu);
    menu = CreatePopupMenu();
    if (menu == nullptr)
      return IDM_IGNORE;
    AppendTitle(menu, word);
    AppendIgnoreCommands(menu);
    AppendCommand(menu, MF_STRING, IDM_CANCEL_CHECK, LoadText(IDS_CANCEL_CHECK));
    command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD, exclude.left, exclude.bottom, target, &params));
  }
  // Zero means the menu was dismissed, which counts as ignoring this word once.
  if (command == 0)
    command = IDM_IGNORE;
  if (command >= IDM_FIRST_SUGGESTION && command < IDM_FIRST_SUGGESTION + kMaxSuggestions) {
    // The replacement is read back from the item, so what is pasted is what was shown.
    WCHAR itemText[kMenuTextCapacity] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = itemText;
    info.cch = kMenuTextCapacity;
    if (!GetMenuItemInfoW(menu, command, FALSE, &info))
      itemText[0] = 0;
    chosen_ = itemText;
  }
  DestroyMenu(menu);
  return command;
}

SpellRun::Pass SpellRun::CorrectWord(std::uint32_t wordStart) {
  char word[kSuggestionCapacity] = {};
  std::memcpy(word, scb->text + scb->errorOffset,
              std::min<std::size_t>(scb->wordLength, kSuggestionCapacity - 1));
  const UINT command = ShowMenus(word, wordStart);
  // Everything from IDM_FIRST_SUGGESTION upwards counts as a suggestion, so the other commands
  // need lower numbers to reach the switch.
  if (command >= IDM_FIRST_SUGGESTION) {
    std::string narrow;
    for (WCHAR unit : chosen_)
      narrow.push_back(static_cast<char>(unit & 0xFF));
    if (!IsReplacementKnown(narrow.c_str()) &&
        ShowMessage(target, IDS_REPLACE_ANYWAY, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return Pass::EndRun;
    std::uint32_t start = 0, end = 0;
    // The length replaced is taken from the live selection, before the insertion changes it: 7
    // units over 20 to 25 give a difference of +2.
    const DWORD selection = static_cast<DWORD>(SendMessageW(target, EM_GETSEL, 0, 0));
    start = LOWORD(selection);
    end = HIWORD(selection);
    if (start > end)
      std::swap(start, end);
    SpellUI_InsertText(target, chosen_.c_str(), FALSE);
    AccountReplacement(static_cast<int>(chosen_.size()) - static_cast<int>(end - start));
    return Pass::Next;
  }
  switch (command) {
  case IDM_IGNORE_ALL:
  case IDM_ADD_TO_DICTIONARY: {
    // The engine gets the word at full length, whereas `word` above is cut to 259 characters for
    // the menu. If memory runs out, the word is merely passed over.
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[scb->wordLength + 1u]);
    if (copy == nullptr)
      return Pass::Next;
    std::memcpy(copy.get(), scb->text + scb->errorOffset, scb->wordLength);
    copy[scb->wordLength] = 0;
    if (command == IDM_IGNORE_ALL)
      SC_SpellAddSkip(engine, copy.get());
    else
      SC_SpellAddUdr(engine, copy.get());
    return Pass::Next;
  }
  case IDM_CANCEL_CHECK:
    cancelled = true;
    return Pass::EndRun;
  default:
    return Pass::Next;
  }
}

SpellRun::Pass SpellRun::EndOfRegion() {
  HideWaitCursor();
  if (!selectionMode && regionStart > 0) {
    if (checkAll || ShowMessage(target, IDS_REACHED_DOCUMENT_END, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // The second pass covers what lies before the first one's start. Replacements made so far
      // are all behind it, so lengthDelta starts again at 0. With regionStart now 0, the next end
      // of region finishes the run.
      regionLength = regionStart;
      text[regionStart] = 0;
      regionStart = 0;
      lengthDelta = 0;
      scanned = 0;
      inkShift = 0;
      return Pass::Next;
    }
    return Pass::EndRun;
  }
  if (selectionMode) {
    if (checkAll ||
        ShowMessage(target, IDS_COMPLETED_CHECKING_SELECTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // CaptureText put a zero over the blank behind the selection, so the scan resumes one past
      // it: for a region of 12, at offset 13. lengthDelta is kept, because replacements inside the
      // selection moved the text that follows.
      scanned = regionLength + 1;
      regionLength = textLength - regionStart;
      selectionMode = false;
      return Pass::Next;
    }
  }
  return Pass::EndRun;
}

void SpellRun::EndRun() {
  HideWaitCursor();
  // The two ends are moved separately, so a shortening may pull selEnd below selStart; the
  // selection then becomes empty instead of reversed.
  if (selEnd < selStart)
    selStart = selEnd;
  if (!userDictPath.empty())
    SC_SpellCloseUdr(engine, 1);
  SC_SpellCloseMdr(engine);
  SC_SpellClose(&engine);
  text.reset();
}

} // namespace verbalyn
