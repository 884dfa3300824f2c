// `verbalyn check FILE`: the device's edit control holds the file's text while SpellUI_SpellCheck
// runs on it; the terminal operator is the person. Markup is held back from the run as the
// characters outside ISO 8859-1 are.
#include "tools/verbalyn/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>

#include "filters/markup_filter.h"
#include "platform/device.h"
#include "platform/device_state.h"
#include "run/spell_ui.h"
#include "settings/process_settings.h"
#include "support/atomic_file.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/check_options.h"
#include "tools/verbalyn/commonness_status.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/settings_defaults.h"
#include "tools/verbalyn/standard_streams.h"
#include "tools/verbalyn/terminal_operator.h"

namespace verbalyn::tools {

namespace {

// Stands in the control for every character outside ISO 8859-1: it is no part of a word, and
// its low byte is no text end. The characters come back in order when the text is written.
constexpr char16_t kStandIn = 0x0001;
// Positions past this cannot be read back from an edit control's selection.
constexpr std::size_t kLongestText = 0xFFFF;

bool DecodeUtf8(const std::string& bytes, std::u16string& text, std::vector<char32_t>& outside) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c;
    const std::size_t length = support::DecodeUtf8(bytes, i, c, support::Malformed::Reject);
    if (length == 0)
      return false;
    i += length;
    if (c <= 0xFF && c != kStandIn) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      text.push_back(kStandIn);
      outside.push_back(c);
    }
  }
  return true;
}

// Makes the markup of `text` stand-ins, its characters kept in order among the `outside` ones,
// so that the run sees no word in it and the file is written back with it as it was.
void StandInMarkup(filters::MarkupFilter& filter, std::u16string& text, std::vector<char32_t>& outside) {
  std::string engine(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kStandIn)
      engine[i] = static_cast<char>(text[i]);
  }
  for (std::size_t start = 0; start <= engine.size();) {
    std::size_t end = engine.find('\n', start);
    if (end == std::string::npos)
      end = engine.size();
    filter.BlankLine(std::span<char>(engine.data() + start, end - start));
    start = end + 1;
  }
  std::vector<char32_t> kept;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kStandIn) {
      kept.push_back(next < outside.size() ? outside[next++] : support::kReplacementCharacter);
    } else if (engine[i] != static_cast<char>(text[i])) {
      kept.push_back(text[i]);
      text[i] = kStandIn;
    }
  }
  outside = std::move(kept);
}

// The control's text [from, to) as UTF-8, the stand-ins given back their characters; `next` is
// the index in `outside` of the first stand-in in the range.
std::string Encode(const std::u16string& text, std::size_t from, std::size_t to,
                   const std::vector<char32_t>& outside, std::size_t next) {
  std::string out;
  for (std::size_t i = from; i < to && i < text.size(); ++i) {
    if (text[i] == kStandIn)
      support::AppendUtf8(next < outside.size() ? outside[next++] : support::kReplacementCharacter, out);
    else
      support::AppendUtf8(text[i], out);
  }
  return out;
}

std::u16string TextOf(HWND edit) {
  const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
  std::u16string text(length + 1, u'\0');
  GetWindowTextW(edit, text.data(), static_cast<int>(length + 1));
  text.resize(length);
  return text;
}

LRESULT ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Columns counted in characters, which is what a terminal shows for most text.
int Columns(const std::string& utf8) {
  int columns = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80)
      ++columns;
  return columns;
}

// The settings for one run: given dictionaries and the suggestions' order stand in, and the
// settings' own come back before the settings are written at exit.
class SettingsOverride {
public:
  SettingsOverride(const std::string& main, const std::string& user, bool rankedSuggestions) {
    SpellSettings& settings = ProcessSettings();
    savedMain_ = settings.MainDictionaryPath();
    savedUser_ = settings.UserDictionaryPath();
    savedRanked_ = settings.rankedSuggestions;
    if (!main.empty())
      StringCchCopyW(settings.MainDictionaryPath(), kPathCapacity,
                     support::Utf8ToUtf16(main, support::Malformed::Replace)->c_str());
    if (!user.empty())
      StringCchCopyW(settings.UserDictionaryPath(), kPathCapacity,
                     support::Utf8ToUtf16(user, support::Malformed::Replace)->c_str());
    settings.rankedSuggestions = rankedSuggestions ? 1 : 0;
  }
  ~SettingsOverride() {
    SpellSettings& settings = ProcessSettings();
    StringCchCopyW(settings.MainDictionaryPath(), kPathCapacity, savedMain_.c_str());
    StringCchCopyW(settings.UserDictionaryPath(), kPathCapacity, savedUser_.c_str());
    settings.rankedSuggestions = savedRanked_;
  }
  SettingsOverride(const SettingsOverride&) = delete;
  SettingsOverride& operator=(const SettingsOverride&) = delete;

private:
  std::u16string savedMain_, savedUser_;
  DWORD savedRanked_ = 0;
};

} // namespace

int RunCheckCommand(const std::vector<std::string>& args) {
  std::string mainDictionary, userDictionary, path;
  bool rankedSuggestions = true;
  std::optional<filters::MarkupMode> markup;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool dictionaryOption = args[i] == "-d" || args[i] == "--dictionary";
    if (args[i] == "--mode") { // --mode=NAME is made two words before the command sees it
      std::string error;
      filters::MarkupMode mode;
      if (i + 1 >= args.size() || !ParseMarkupOption(args[++i], mode, error)) {
        StandardError() << "verbalyn: check: " << (error.empty() ? "--mode needs a value" : error) << "\n";
        return kExitTrouble;
      }
      markup = mode;
    } else if (args[i] == "-H" || args[i] == "-t") {
      markup = args[i] == "-H" ? filters::MarkupMode::Html : filters::MarkupMode::Tex;
    } else if ((dictionaryOption || args[i] == "-p" || args[i] == "--user-dictionary") &&
               i + 1 < args.size()) {
      (dictionaryOption ? mainDictionary : userDictionary) = args[i + 1];
      ++i;
    } else if (args[i] == "--suggestions") {
      if (i + 1 >= args.size() || !ParseSuggestionOrder(args[i + 1], rankedSuggestions)) {
        StandardError() << "verbalyn: check: --suggestions takes ranked or fixed\n";
        return kExitTrouble;
      }
      ++i;
    } else if (!args[i].empty() && args[i][0] == '-') {
      StandardError() << "verbalyn: check: unknown option '" << args[i] << "'\n";
      return kExitTrouble;
    } else if (path.empty()) {
      path = args[i];
    } else {
      StandardError() << "verbalyn: check takes one file\n";
      return kExitTrouble;
    }
  }
  if (path.empty()) {
    StandardError() << "usage: verbalyn check [-d DICT] [-p USERDICT] [--suggestions ranked|fixed] "
                       "[--mode text|html|tex|markdown] FILE\n";
    return kExitTrouble;
  }
  // The dictionary as the other checking commands name it, with its language's user dictionary;
  // one the settings place beside the program lives in the data directory on Linux.
  const CheckDefaults defaults = DefaultsFromSettings(ProcessSettings());
  std::string languageUserDictionary = defaults.userDictionaryPath;
  if (!mainDictionary.empty()) {
    std::string error;
    if (!ResolveDictionaryOption(mainDictionary, defaults, mainDictionary, languageUserDictionary, error)) {
      StandardError() << "verbalyn: " << error << "\n";
      return kExitTrouble;
    }
  } else {
    mainDictionary = defaults.dictionaryPath; // an installed program's is in its share/verbalyn
  }
  if (userDictionary.empty())
    userDictionary = languageUserDictionary;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    StandardError() << "verbalyn: cannot read " << path << "\n";
    return kExitTrouble;
  }
  const std::string original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::u16string text;
  std::vector<char32_t> outside;
  if (!DecodeUtf8(original, text, outside)) {
    StandardError() << "verbalyn: " << path << " is not UTF-8 text\n";
    return kExitTrouble;
  }
  if (const auto filter = filters::MakeMarkupFilter(markup.value_or(filters::MarkupModeForPath(path))))
    StandInMarkup(*filter, text, outside);
  if (text.size() > kLongestText) {
    StandardError() << "verbalyn: " << path << " is longer than the " << kLongestText
                    << " characters a check handles\n";
    return kExitTrouble;
  }

  // The phone: an application window with the text in its edit control, in the foreground.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ApplicationProcedure;
  windowClass.lpszClassName = u"VerbalynCheckApp";
  RegisterClassW(&windowClass);
  HWND app = CreateWindowExW(0, u"VerbalynCheckApp", u"verbalyn check", WS_VISIBLE, 0, 0, 240, 294, nullptr,
                             nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                              240, 294, app, reinterpret_cast<HMENU>(100), nullptr, nullptr);
  if (app == nullptr || edit == nullptr) {
    StandardError() << "verbalyn: the device could not make the edit control\n";
    return kExitTrouble;
  }
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  SetWindowTextW(edit, text.c_str());
  SetForegroundWindow(app);
  SetFocus(edit);

  auto source = [edit, &outside](std::string& line, int& wordStart, int& wordEnd) {
    const std::u16string now = TextOf(edit);
    const DWORD selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
    const std::size_t start = std::min<std::size_t>(LOWORD(selection), now.size());
    const std::size_t end = std::min<std::size_t>(HIWORD(selection), now.size());
    std::size_t lineStart = now.rfind(u'\n', start == 0 ? 0 : start - 1);
    lineStart = (lineStart == std::u16string::npos || start == 0) ? 0 : lineStart + 1;
    std::size_t lineEnd = now.find(u'\n', end);
    if (lineEnd == std::u16string::npos)
      lineEnd = now.size();
    std::size_t before = 0; // stand-ins before the line
    for (std::size_t i = 0; i < lineStart; ++i)
      before += now[i] == kStandIn;
    std::size_t beforeWord = before;
    for (std::size_t i = lineStart; i < start; ++i)
      beforeWord += now[i] == kStandIn;
    line = Encode(now, lineStart, lineEnd, outside, before);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    wordStart = Columns(Encode(now, lineStart, start, outside, before));
    wordEnd = wordStart + Columns(Encode(now, start, end, outside, beforeWord));
  };
  device::Device::Get().SetOperator(std::make_shared<TerminalOperator>(stdin, stdout, source));
  {
    SettingsOverride overrides(mainDictionary, userDictionary, rankedSuggestions);
    if (rankedSuggestions)
      WarnOfUnusableCommonness(
          *support::Utf16ToUtf8(ProcessSettings().MainDictionaryPath(), support::Malformed::KeepSurrogates),
          StandardError());
    SpellUI_SpellCheck(edit, app);
  }
  device::Device::Get().SetOperator(nullptr);

  const std::u16string corrected = TextOf(edit);
  const std::string bytes = Encode(corrected, 0, corrected.size(), outside, 0);
  DestroyWindow(app);
  if (bytes == original)
    return kExitFine;
  auto reportFailure = [](const std::string& target, const std::error_code& error) {
    if (error)
      StandardError() << "verbalyn: cannot write '" << target << "': " << error.message() << "\n";
    return !error;
  };
  // The backup holds the same text as the file, so it gets the same bits and owner: a file only
  // its owner may read stays so in its backup. The file itself keeps its own through the
  // replacement, which also follows a symbolic link to the file it names.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    StandardError() << "verbalyn: cannot write '" << path << "': " << std::strerror(errno) << "\n";
    return kExitTrouble;
  }
  const support::FileOwnership ownership{static_cast<std::uint32_t>(info.st_mode & 07777), info.st_uid,
                                         info.st_gid};
  const std::string backup = path + ".bak";
  if (!reportFailure(backup, support::WriteFileAtomically(backup.c_str(), original, ownership)))
    return kExitTrouble;
  return reportFailure(path, support::WriteFileAtomically(path.c_str(), bytes, support::kOrdinaryFileMode))
             ? 0
             : 2;
}

} // namespace verbalyn::tools
