// `verbalyn suggest WORD...`: each word with its suggestions, or "correct".

#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/commonness_status.h"
#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/standard_streams.h"

namespace verbalyn::tools {

// Refuses an empty operand before the engine is opened, so a bad command line prints no partial
// results. Each operand is then converted to engine text and checked, and every misspelling found
// prints its own line of suggestions in the operand's encoding. An operand without any is printed
// as correct.
int RunSuggest(const CheckOptions& options) {
  if (options.operands.empty()) {
    StandardError() << "verbalyn: suggest needs at least one word\n";
    return kExitTrouble;
  }
  for (const std::string& operand : options.operands) {
    if (operand.empty()) {
      StandardError() << "verbalyn: suggest was given an empty word\n";
      return kExitTrouble;
    }
  }
  Speller speller;
  std::string error;
  if (!speller.Open(options.speller, error)) {
    StandardError() << "verbalyn: " << error << "\n";
    return kExitTrouble;
  }
  if (options.speller.rankedSuggestions)
    WarnOfUnusableCommonness(options.speller.dictionaryPath, StandardError());
  for (const std::string& operand : options.operands) {
    TextEncoding encoding;
    const std::string text = ToEngineText(operand, options.encoding, &encoding);
    bool misspelled = false;
    // An operand may hold several words, hence offsets into `text`. Calling Suggest from here does
    // not disturb the check, since Check collects a piece's errors before it reports them.
    speller.Check(text, [&](const Misspelling& m) {
      misspelled = true;
      const std::string word = text.substr(m.offset, m.length);
      const std::vector<std::string> suggestions = speller.Suggest(word);
      StandardOutput() << ToOutput(word, encoding) << ":";
      if (suggestions.empty())
        StandardOutput() << " (no suggestions)";
      for (std::size_t i = 0; i < suggestions.size(); ++i)
        StandardOutput() << (i == 0 ? " " : ", ") << ToOutput(suggestions[i], encoding);
      StandardOutput() << "\n";
    });
    if (!misspelled)
      StandardOutput() << operand << ": correct\n";
  }
  // The flush brings out a failed write, such as a full disk, while the exit code can still tell
  // of it.
  return StandardOutput().flush() ? 0 : 2;
}

} // namespace verbalyn::tools
