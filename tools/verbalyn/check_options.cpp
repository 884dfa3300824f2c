// Option parsing for the checking commands.
#include "tools/verbalyn/check_options.h"

#include <filesystem>
#include <unistd.h>

#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

namespace {

// ispell flags that editors pass and that change nothing here.
bool IsIgnoredIspellFlag(const std::string& arg) {
  // Matched as whole arguments and taken without a value: the word after one of them is parsed as
  // an argument of its own.
  static const char* const kFlags[] = {"-m", "-B", "-C", "-S", "-P", "-n", "-h", "-o", "-x", "-V", "-s"};
  for (const char* flag : kFlags) {
    if (arg == flag)
      return true;
  }
  return false;
}

} // namespace

// Shared with the check command, so both accept the same names and report a wrong one in the same
// words.
bool ParseMarkupOption(const std::string& name, filters::MarkupMode& mode, std::string& error) {
  if (filters::ParseMarkupMode(name, mode))
    return true;
  error = "--mode takes text, html, tex or markdown, not '" + name + "'";
  return false;
}

// An unknown name leaves ranked as it was, so the caller's default survives a failed parse.
bool ParseSuggestionOrder(const std::string& name, bool& ranked) {
  if (name != "ranked" && name != "fixed")
    return false;
  ranked = name == "ranked";
  return true;
}

const char* VerbalynVersion() { return VERBALYN_VERSION; }

// The link leads to the running executable, so the result does not depend on the working
// directory. If it cannot be read, the current directory stands in.
std::string ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// The check command passes the same string as name and mainDictionary. That works because name is
// not read again once the outputs are assigned; keep it so. On failure neither path is changed.
bool ResolveDictionaryOption(const std::string& name, const CheckDefaults& defaults,
                             std::string& mainDictionary, std::string& userDictionary, std::string& error) {
  const std::string directory = defaults.dictionaryDirectory.empty() ? DictionaryDirectory(ProgramDirectory())
                                                                     : defaults.dictionaryDirectory;
  ResolvedDictionary resolved;
  if (!ResolveDictionary(name, directory, defaults.dataDirectory, defaults.catalogue, resolved, error))
    return false;
  mainDictionary = resolved.mainDictionaryPath;
  // A dictionary that resolves without a user dictionary of its own shares the default one.
  userDictionary =
      resolved.userDictionaryPath.empty() ? defaults.userDictionaryPath : resolved.userDictionaryPath;
  return true;
}

// Reads the arguments from left to right, so a repeated option takes its last value, and resolves
// the dictionary paths after the loop. On false, error holds the reason and options may be partly
// filled.
bool ParseCheckOptions(const std::vector<std::string>& args, const CheckDefaults& defaults,
                       CheckOptions& options, std::string& error) {
  // The defaults go in before the loop so that an --ignore-... or --no-ignore-... argument can
  // override them.
  options.speller.ignoreCaps = defaults.ignoreCaps;
  options.speller.ignoreNumbers = defaults.ignoreNumbers;
  options.speller.ignoreAddresses = defaults.ignoreAddresses;
  options.speller.ignoreRoman = defaults.ignoreRoman;
  std::string dictionary;
  std::string userDictionary;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" even a word starting with a dash is an operand, which lets a file named "-d" be
    // given.
    if (optionsEnded) {
      options.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Moves i on to the value, so the loop does not parse that word again. arg stays bound to the
    // option itself. An option in last place has no value and fails.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    // The result says whether the argument was recognised, not what was set: "--no-ignore-caps"
    // stores false and returns true, which ends the chain of tests below.
    auto flag = [&](const char* name, bool& into) {
      if (arg == std::string("--") + name) {
        into = true;
        return true;
      }
      if (arg == std::string("--no-") + name) {
        into = false;
        return true;
      }
      return false;
    };
    SpellerOptions& s = options.speller;
    if (arg == "-d" || arg == "--dictionary") {
      if (!value(dictionary))
        return false;
    } else if (arg.rfind("-d", 0) == 0 && arg.size() > 2 && arg[1] == 'd') {
      // The joined form, as ispell takes it: "-dgerman" gives "german". The long option starts
      // with two dashes and does not match here.
      dictionary = arg.substr(2);
    } else if (arg == "-p" || arg == "--user-dictionary") {
      if (!value(userDictionary))
        return false;
    } else if (arg.rfind("-p", 0) == 0 && arg.size() > 2) {
      userDictionary = arg.substr(2);
    } else if (arg == "--encoding" || arg == "-i") {
      std::string name;
      if (!value(name))
        return false;
      bool latin1 = false;
      if (!ParseEncodingName(name, latin1)) {
        error = "unknown encoding '" + name + "' (utf-8 or latin1)";
        return false;
      }
      options.encoding = latin1 ? TextEncoding::Latin1 : TextEncoding::Utf8;
    } else if (arg == "--suggestions") {
      std::string order;
      if (!value(order))
        return false;
      if (!ParseSuggestionOrder(order, s.rankedSuggestions)) {
        error = "--suggestions takes ranked or fixed, not '" + order + "'";
        return false;
      }
    } else if (arg == "--mode") {
      std::string name;
      if (!value(name))
        return false;
      filters::MarkupMode mode;
      if (!ParseMarkupOption(name, mode, error))
        return false;
      options.markup = mode;
    } else if (arg == "-H" || arg == "-t") {
      options.markup = arg == "-H" ? filters::MarkupMode::Html : filters::MarkupMode::Tex;
    } else if (flag("ignore-caps", s.ignoreCaps) || flag("ignore-numbers", s.ignoreNumbers) ||
               flag("ignore-roman", s.ignoreRoman) || flag("ignore-addresses", s.ignoreAddresses)) {
    } else if (arg == "--fail") {
      options.fail = true;
    } else if (IsIgnoredIspellFlag(arg)) {
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The length test lets a lone "-" through to the operands.
      error = "unknown option '" + arg + "'";
      return false;
    } else {
      options.operands.push_back(arg);
    }
  }

  // Decided after the loop, so -d and -p may come in either order. An empty value for -d counts as
  // none given.
  if (dictionary.empty()) {
    // Without a dictionary in the defaults, english.vld from the directory that belongs to the
    // program is used.
    options.speller.dictionaryPath = defaults.dictionaryPath.empty()
                                         ? ProgramDictionaryDirectory(ProgramDirectory()) + "/english.vld"
                                         : defaults.dictionaryPath;
    options.speller.userDictionaryPath = defaults.userDictionaryPath;
  } else if (!ResolveDictionaryOption(dictionary, defaults, options.speller.dictionaryPath,
                                      options.speller.userDictionaryPath, error)) {
    return false;
  }
  // A user dictionary is read once it exists and made when the first word is added: listing with
  // `-p NEW` leaves no empty file or folder behind.
  if (!userDictionary.empty())
    options.speller.userDictionaryPath = userDictionary;
  // Must follow the -p override, since it tests the path that will be used. The error_code
  // overload does not throw; a path that cannot be examined counts as absent.
  std::error_code ignored;
  options.speller.openUserDictionaryNow =
      std::filesystem::exists(options.speller.userDictionaryPath, ignored);
  return true;
}

} // namespace verbalyn::tools
