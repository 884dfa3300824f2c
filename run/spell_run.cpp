// SpellRun: construction from the settings, capturing the text and its region, highlighting
// words in the window (with the ink control's re-synchronisation), and the replacement
// bookkeeping.
#include "run/spell_run.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "run/spell_ui.h"
#include "run/target_window.h"

namespace verbalyn {

namespace {

// Copies the window's text, relates offsets in that copy to the live window, and selects or
// overwrites words there. CaptureText has to succeed before words are highlighted for correction,
// since it sets the region and the saved selection. The copy does not follow later edits; two
// numbers carry the difference instead: lengthDelta for replacements made, and inkShift for an ink
// control whose positions disagree with the text. HighlightRange corrects inkShift as it goes,
// while AccountReplacement updates lengthDelta and moves the saved selection, which Finish puts
// back.
constexpr int kProposalCapacity = 256;
constexpr int kInsertCapacity = 256;
// Limits the trial selections in each direction, as each successful step costs a copy through the
// clipboard.
constexpr int kMaxInkSteps = 400;
constexpr int kInkSearchSpan = 2000;

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The selection as EM_GETSEL reports it, in order; -1 counts as a caret at 0.
void ReadSelection(HWND window, std::uint32_t& start, std::uint32_t& end) {
  const LRESULT answer = SendMessageW(window, EM_GETSEL, 0, 0);
  if (answer == -1 || static_cast<DWORD>(answer) == 0xFFFFFFFF) {
    start = end = 0;
    return;
  }
  start = LOWORD(static_cast<DWORD>(answer));
  end = HIWORD(static_cast<DWORD>(answer));
  if (start > end)
    std::swap(start, end);
}

void Select(HWND window, int start, int end) {
  SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// The control's selection copied through the clipboard, owned.
std::unique_ptr<char[]> CopySelection(HWND window) {
  return std::unique_ptr<char[]>(GetSelectionViaClipboard(window));
}

} // namespace

SpellRun::SpellRun(SpellSettings& settings, HWND ownerWindow) : owner(ownerWindow) {
  if (settings.ignoreNumbers)
    options |= SC_OPT_IGNORE_NUMBERS;
  if (settings.ignoreCaps)
    options |= SC_OPT_IGNORE_UPPERCASE;
  if (settings.ignoreAddresses)
    options |= SC_OPT_IGNORE_INTERNET;
  if (settings.ignoreRoman)
    options |= SC_OPT_IGNORE_ROMAN;
  checkAll = static_cast<std::int32_t>(settings.checkAll);
  rankedSuggestions = settings.rankedSuggestions != 0;
  mainDictPath = settings.MainDictionaryPath();
  userDictPath = settings.UserDictionaryPath();
  scb = std::make_unique<SCB>();
  proposal = std::make_unique<char[]>(kProposalCapacity);
  // The SCB holds a plain pointer into the buffer, so proposal has to stay allocated as long as
  // scb is used.
  scb->proposal = proposal.get();
  scb->proposalSize = kProposalCapacity - 1;
  insertBuffer = std::make_unique<WCHAR[]>(kInsertCapacity);
}

SpellRun::~SpellRun() = default;

bool SpellRun::CaptureText(HWND window) {
  text.reset();
  unsigned length = 0;
  text.reset(GetTargetText(window, &length));
  if (length == 0 || static_cast<int>(length) < 0)
    return false;
  if (text == nullptr) {
    ShowMessage(owner, IDS_NOT_ENOUGH_MEMORY, MB_ICONEXCLAMATION);
    return false;
  }
  std::uint32_t start = 0, end = 0;
  ReadSelection(window, start, end);
  textLength = length;
  // Positions past the text (a control that answered oddly) count as its end.
  start = std::min(start, textLength);
  end = std::min(end, textLength);
  regionStart = start;
  // In "one two three" a selection 5 to 6 widens to 4 to 7, a region of 3. A caret at 5 also
  // starts at 4, but its region runs to the end, 9 characters. A caret right behind a word takes
  // that word in.
  while (regionStart > 0 && !IsBlank(text[regionStart - 1]))
    --regionStart;
  if (start == end) {
    selectionMode = false;
    selStart = selEnd = regionStart;
    regionLength = textLength - regionStart;
    // This writes at index textLength, so the buffer from GetTargetText needs one byte beyond the
    // reported length.
    text[textLength] = 0;
  } else {
    selEnd = end;
    while (selEnd < textLength && !IsBlank(text[selEnd]))
      ++selEnd;
    selectionMode = true;
    selStart = regionStart;
    regionLength = selEnd - regionStart;
    text[selEnd] = 0;
  }
  return true;
}

bool SpellRun::HighlightRange(HWND window, int start, int end, InkResync resync) {
  bool result = true;
  if (!isInkControl) {
    Select(window, start, end);
    SendMessageW(window, EM_SCROLLCARET, 0, 0);
  } else {
    if (resync == InkResync::FindWord && text != nullptr && scb != nullptr && scb->text != nullptr) {
      // Redrawing is off while trial selections are made, so the user does not see them jump
      // about.
      SendMessageW(window, WM_SETREDRAW, FALSE, 0);
      Select(window, start - inkShift, end - inkShift);
      bool ok = false;
      inkShift += ResyncInkSelection(window, start - inkShift, end - inkShift, scb->text + scb->errorOffset,
                                     scb->wordLength, ok);
      SendMessageW(window, WM_SETREDRAW, TRUE, 0);
      // The search may leave another range selected, so the word is selected again with the
      // corrected shift.
      Select(window, start - inkShift, end - inkShift);
      result = ok;
    } else {
      Select(window, start, end);
    }
    SendMessageW(window, EM_INKSCROLLCARET, 0, 0);
  }
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  return result;
}

// Tries nearby positions by length first, then compares the text. The answer is the negated step,
// because callers subtract inkShift: a word expected at 40 but found at 43 gives -3, and 40 - (-3)
// is 43.
int SpellRun::ResyncInkSelection(HWND window, int start, int end, const char* expected, int wordLength,
                                 bool& ok) {
  const int total = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  ok = false;
  std::unique_ptr<char[]> s = CopySelection(window);
  if (s == nullptr)
    return 0;
  auto fits = [&] { return s != nullptr && static_cast<int>(std::strlen(s.get())) == wordLength; };
  int k = 0;
  if (!fits()) {
    // Shifted to the right: try the selection further on while the control follows.
    for (k = 1; end + k - 1 <= total && k <= kMaxInkSteps; ++k) {
      Select(window, start + k, end + k);
      // If the selection's end does not follow, the control has no more text there. Dropping the
      // copy makes fits() fail, which starts the search to the left.
      if (HIWORD(static_cast<DWORD>(SendMessageW(window, EM_GETSEL, 0, 0))) != end + k) {
        s.reset();
        break;
      }
      s = CopySelection(window);
      if (fits())
        break;
    }
  }
  if (!fits()) {
    // A negative start would clear the selection and copy nothing new, so the left shifts stop
    // at position 0.
    for (k = -1; start + k >= 0 && k >= -kMaxInkSteps; --k) {
      Select(window, start + k, end + k);
      s = CopySelection(window);
      if (s == nullptr || fits())
        break;
    }
  }
  // Neither direction gave a copy of the right length, so the search by content below starts from
  // the unshifted selection.
  if (!fits()) {
    k = 0;
    Select(window, start, end);
    s = CopySelection(window);
  }
  if (s == nullptr)
    return 0;
  if (fits() && std::strncmp(s.get(), expected, static_cast<std::size_t>(wordLength)) == 0) {
    ok = true;
    return -k;
  }
  // The control shows other text there: find what it shows in the captured text, and try the
  // shift that this place implies.
  const char* base = text.get();
  const auto expectedPlace = static_cast<int>(expected - base);
  const std::size_t n = std::min(std::strlen(s.get()), static_cast<std::size_t>(wordLength));
  if (n == 0)
    return 0;
  auto matchesAt = [&](int q) { return std::strncmp(base + q, s.get(), n) == 0; };
  auto tryPlace = [&](int q) {
    // If the control shows at 16 what the captured text has at 10, the word from 16 must be 6
    // further on: the result is -6 and 22 is selected. Subtracting k allows for a trial selection
    // that was already shifted.
    const int result = (q - expectedPlace) - k;
    Select(window, start - result, end - result);
    std::unique_ptr<char[]> copy = CopySelection(window);
    if (copy != nullptr && std::strncmp(copy.get(), expected, static_cast<std::size_t>(wordLength)) == 0 &&
        static_cast<int>(std::strlen(copy.get())) >= wordLength) {
      ok = true;
      return result;
    }
    return 0;
  };
  // The count restarts at each match, so a direction is given up after 2000 places without one,
  // not 2000 in total. Places before the word are tried first, nearest first.
  int sinceFind = 0;
  for (int q = expectedPlace - 1; q >= 0 && sinceFind < kInkSearchSpan; --q, ++sinceFind) {
    if (!matchesAt(q))
      continue;
    sinceFind = 0;
    if (const int result = tryPlace(q); ok)
      return result;
  }
  sinceFind = 0;
  for (int q = expectedPlace + 1; base[q] != 0 && sinceFind < kInkSearchSpan; ++q, ++sinceFind) {
    if (!matchesAt(q))
      continue;
    sinceFind = 0;
    if (const int result = tryPlace(q); ok)
      return result;
  }
  return 0;
}

// Works on an SCB of its own, which leaves the run's current report intact. A replace-list hit
// also counts as not known, and so does a failed allocation, in which case CorrectWord asks the
// user.
bool SpellRun::IsReplacementKnown(const char* candidate) {
  SCB local{};
  local.text = candidate;
  local.textLength = static_cast<unsigned short>(std::strlen(candidate));
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kProposalCapacity]());
  if (buffer == nullptr)
    return false;
  local.proposal = buffer.get();
  local.proposalSize = kProposalCapacity - 1;
  SC_SpellCheckBuffer(engine, &local);
  return local.errorKind == SCB_NO_ERROR;
}

bool SpellRun::ApplyAutoReplace() {
  const int start =
      static_cast<int>(regionStart) + lengthDelta + static_cast<int>(scanned) + scb->errorOffset;
  const int end = start + scb->wordLength;
  if (!HighlightRange(target, start, end, InkResync::FindWord))
    return false;
  int i = 0;
  // Copies at most 255 characters, leaving a unit for the terminator, and widens bytes unsigned as
  // the menus do.
  for (; i < kInsertCapacity - 1 && scb->proposal[i] != 0; ++i)
    insertBuffer[static_cast<std::size_t>(i)] = static_cast<unsigned char>(scb->proposal[i]);
  insertBuffer[static_cast<std::size_t>(i)] = 0;
  SpellUI_InsertText(target, insertBuffer.get(), FALSE);
  return true;
}

void SpellRun::AccountReplacement(int difference) {
  // The limit is the end of the replaced token in window positions from before this replacement,
  // so lengthDelta may change only afterwards. For a token at 4 to 7 that grows by 1, a selection
  // start at 20 becomes 21 and one at 4 stays.
  const auto limit =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(regionStart) + lengthDelta + scanned);
  if (selStart >= limit)
    selStart += static_cast<std::uint32_t>(difference);
  if (selEnd >= limit)
    selEnd += static_cast<std::uint32_t>(difference);
  lengthDelta += difference;
}

void SpellRun::Finish(HWND window) {
  // Without a resync there is nothing to find, so the selection cannot fail.
  static_cast<void>(
      HighlightRange(window, static_cast<int>(selStart), static_cast<int>(selEnd), InkResync::Skip));
}

} // namespace verbalyn
