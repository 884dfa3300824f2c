// Options before the command, and `--name=value`.
#include "tools/verbalyn/command_line.h"

#include <algorithm>
#include <iterator>

namespace verbalyn::tools {

namespace {

// Brings the words of a command line into one shape before a command parses them.
// ArrangeCommandLine first splits `--name=value` words, then steps over the leading options to the
// command word and moves them behind it. TakesValue serves both passes: an option absent from its
// table is neither split nor stepped over together with its value, and that value would then be
// tested as the command word.
constexpr const char* kCommands[] = {"list", "suggest", "pipe", "check", "dict", "languages", "device"};

bool IsCommandWord(const std::string& word) {
  return std::any_of(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return word == c; });
}

} // namespace

bool TakesValue(const std::string& arg) {
  static const char* const kValueOptions[] = {"-d",
                                              "--dictionary",
                                              "-p",
                                              "--user-dictionary",
                                              "-i",
                                              "--encoding",
                                              "--suggestions",
                                              "--mode",
                                              "-o",
                                              "--output",
                                              "--elisions",
                                              "--sequential-budget",
                                              "--select",
                                              "--port",
                                              "--data"};
  return std::any_of(std::begin(kValueOptions), std::end(kValueOptions),
                     [&](const char* o) { return arg == o; });
}

std::vector<std::string> ArrangeCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    const std::size_t equals = arg.find('=');
    // The first '=' is the cut, so `--output=a=b` gives `--output` and `a=b`, and `--output=`
    // gives an empty value.
    if (!optionsEnded && arg.rfind("--", 0) == 0 && equals != std::string::npos &&
        TakesValue(arg.substr(0, equals))) {
      words.push_back(arg.substr(0, equals));
      words.push_back(arg.substr(equals + 1));
    } else {
      optionsEnded = optionsEnded || arg == "--";
      words.push_back(arg);
    }
  }

  // The leading options, up to the command word.
  std::size_t command = 0;
  // A lone "-" or an empty word stops the scan. With `-d` as the last word the step of two passes
  // the end, which the test below catches.
  while (command < words.size() && words[command].size() > 1 && words[command][0] == '-' &&
         words[command] != "--")
    command += TakesValue(words[command]) ? 2 : 1;
  if (command == 0 || command >= words.size() || !IsCommandWord(words[command]))
    return words;
  // dict's verb comes first among its words.
  const std::size_t commandWords =
      words[command] == "dict" && command + 1 < words.size() && words[command + 1][0] != '-' ? 2 : 1;
  std::vector<std::string> arranged(words.begin() + static_cast<std::ptrdiff_t>(command),
                                    words.begin() + static_cast<std::ptrdiff_t>(command + commandWords));
  // `-o out.vld dict build words.txt` has command 2 and commandWords 2, and becomes `dict build -o
  // out.vld words.txt`.
  arranged.insert(arranged.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(command));
  arranged.insert(arranged.end(), words.begin() + static_cast<std::ptrdiff_t>(command + commandWords),
                  words.end());
  return arranged;
}

} // namespace verbalyn::tools
