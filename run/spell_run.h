// One spell check of one target window: the captured 8-bit text and the region being checked,
// the mapping from offsets in that snapshot to positions in the live window as replacements
// change it, and the correction loop that works through the region with the popup menus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/verbalyn_engine.h"
#include "platform/types.h"
#include "settings/spell_settings.h"

namespace verbalyn {

inline constexpr int kMaxSuggestions = 6;
inline constexpr int kSuggestionCapacity = 260;

class SpellRun {
public:
  // Takes the option bits, checkAll, rankedSuggestions and the current language's dictionary
  // paths from `settings`; messages about a run that cannot start go to `owner`.
  SpellRun(SpellSettings& settings, HWND owner);
  virtual ~SpellRun();
  SpellRun(const SpellRun&) = delete;
  SpellRun& operator=(const SpellRun&) = delete;

  // Captures the text and the selection and chooses the region: the selection widened to whole
  // words, or from the caret's word to the end. False for an empty window (no message) or when
  // the text cannot be copied (message 136).
  [[nodiscard]] bool CaptureText(HWND target);
  // Selects [start, end) and brings it into view. For an ink control with InkResync::FindWord,
  // first makes sure that the control shows the reported word there; false when it cannot be
  // found.
  enum class InkResync { Skip, FindWord };
  [[nodiscard]] bool HighlightRange(HWND target, int start, int end, InkResync resync);
  // How far the ink control's positions lie from the captured text around [start, end), found by
  // copying its selection; `ok` tells whether the expected word was found. The answer is added to
  // inkShift.
  int ResyncInkSelection(HWND target, int start, int end, const char* expected, int wordLength, bool& ok);
  // Whether the engine reports nothing in `text` (every word of it known).
  bool IsReplacementKnown(const char* text);
  // Puts the replace list's proposal over the reported word; false when it could not be selected.
  [[nodiscard]] bool ApplyAutoReplace();
  // Moves the saved selection behind the replaced token and lengthDelta by `difference`.
  void AccountReplacement(int difference);
  // Selects the user's selection again, as the replacements moved it.
  void Finish(HWND target);
  // The correction loop: 0 when the check could not start, 1 when it ran to its end (cancelled
  // tells whether the user stopped it).
  int Run(HWND target);

  std::uint32_t selStart = 0;
  std::uint32_t selEnd = 0;
  std::uint32_t options = SC_OPT_DEFAULT;
  void* engine = nullptr;
  std::int32_t checkAll = 0;
  bool rankedSuggestions = false; // the menu's suggestions come from SC_SpellSuggestRanked
  std::int32_t lineHeight = 20;
  std::uint32_t scanned = 0;
  std::int32_t lengthDelta = 0;
  std::uint32_t regionStart = 0;
  std::unique_ptr<SCB> scb;
  std::unique_ptr<char[]> proposal; // scb's proposal buffer, 256 bytes
  std::unique_ptr<WCHAR[]> insertBuffer;
  std::unique_ptr<char[]> text;
  std::uint32_t regionLength = 0;
  std::uint32_t textLength = 0;
  HWND target = nullptr;
  std::u16string mainDictPath;
  std::u16string userDictPath;
  bool selectionMode = false;
  HWND owner = nullptr;
  bool cancelled = false;
  std::int32_t inkShift = 0;
  bool isInkControl = false;

private:
  enum class Pass { Next, EndRun };
  Pass CorrectWord(std::uint32_t wordStart);
  UINT ShowMenus(const char* word, std::uint32_t wordStart);
  Pass EndOfRegion();
  void EndRun();

  std::u16string chosen_; // the text of the suggestion chosen in the last menu
};

} // namespace verbalyn
