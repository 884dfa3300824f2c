// verbalyn: the spell checker's command for Linux users.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/device/device_program.h"
#include "tools/verbalyn/check_command.h"
#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/check_options.h"
#include "tools/verbalyn/command_line.h"
#include "tools/verbalyn/dict_command.h"
#include "tools/verbalyn/dictionary_file.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/settings_defaults.h"
#include "tools/verbalyn/standard_streams.h"

namespace {

// Picks one command from the command line, runs it and returns its result as the exit status. main
// answers requests for help first, then compares the first argument with the command names, and
// last searches for ispell's -a and -l, so a named command wins over those flags. list, suggest
// and pipe share Check, which makes one CheckOptions out of the saved settings and the arguments;
// check, dict, languages and device get their arguments straight from main.
constexpr const char* kUsage =
    "usage: verbalyn list [OPTIONS] [FILE...]     misspelled words, one a line\n"
    "       verbalyn suggest [OPTIONS] WORD...    up to six suggestions, the likeliest first\n"
    "       verbalyn pipe [OPTIONS]               the ispell pipe protocol (also: verbalyn -a)\n"
    "       verbalyn -l [OPTIONS]                 list, as ispell -l\n"
    "       verbalyn check [-d DICT] [-p USERDICT] [--suggestions ranked|fixed] [--mode NAME] FILE\n"
    "                                             correct FILE word by word, as the phone does\n"
    "       verbalyn dict build|import|list|verify|info  main dictionary files\n"
    "       verbalyn languages [--select NAME]    the languages of the settings and the dictionaries\n"
    "                                             beside the program; choose the current language\n"
    "       verbalyn -D, --list-dictionaries      as verbalyn languages\n"
    "       verbalyn device [--port N] [--data DIR]   the phone with Verbalyn on it, at http://127.0.0.1:N/\n"
    "options: -d DICT  main dictionary: a .vld file, a name beside the program (french, fr_FR),\n"
    "                  a language's tag (fr, de-DE) or name (francais, deutsch8, castellano);\n"
    "                  default: the current language's, english.vld beside the program at first\n"
    "         -p FILE  user dictionary (default: the language's, in $VERBALYN_HOME or\n"
    "                  ~/.local/share/verbalyn: english.udr, french.udr, ...)\n"
    "         --ignore-caps --ignore-numbers --ignore-addresses --ignore-roman, and --no- forms\n"
    "           (defaults from the settings: at first caps, numbers and addresses ignored,\n"
    "           Roman numerals checked)\n"
    "         -i ENC, --encoding ENC   text encoding: utf-8 (the default) or latin1\n"
    "         --suggestions ranked|fixed   suggest, pipe, check: the likeliest corrections first,\n"
    "           by the dictionary's .vlc of word frequencies where it has one (default), or the\n"
    "           suggestion generator's fixed order\n"
    "         --mode text|html|tex|markdown   the text's markup, left unchecked: tags (the values\n"
    "           of alt and title checked), entities, comments, script; TeX commands, keys, math,\n"
    "           comments; Markdown code, link targets, HTML (default: list and check by the file's\n"
    "           extension, .html .tex .md ...; the pipe text, and TeX between + and -)\n"
    "         -H, -t   as --mode html, --mode tex\n"
    "         --fail   list: exit 1 when any word is misspelled\n"
    "         --help, --version, -v, -vv\n"
    "Options may stand before or after the command; a long option's value may follow '='\n"
    "(--encoding=latin1). Exit status: 0 fine, 1 misspellings found with --fail, 2 usage or\n"
    "input errors.\n";

// The commands that go through Check; the one called check does not, it has RunCheckCommand.
enum class Mode { List, Suggest, Pipe };

// args must no longer hold the command word, or the -a or -l that chose the mode. The steps depend
// on one another: the settings give the defaults, parsing takes these with the arguments, and only
// then is the dictionary path known that is tested before a command opens it.
int Check(Mode mode, const std::vector<std::string>& args) {
  // The settings the phone program keeps, read and (as the program does when it ends) written
  // back before the check begins: a pipe may run for hours, and must not then write back a
  // language that was chosen meanwhile.
  verbalyn::tools::CheckDefaults defaults;
  {
    // Destroyed at the end of this block; defaults lives on, with the paths and flags converted
    // from it.
    verbalyn::SpellSettings settings;
    defaults = verbalyn::tools::DefaultsFromSettings(settings);
  }
  verbalyn::tools::CheckOptions options;
  std::string error;
  if (!verbalyn::tools::ParseCheckOptions(args, defaults, options, error)) {
    verbalyn::tools::StandardError() << "verbalyn: " << error << "\n";
    return verbalyn::tools::kExitTrouble;
  }
  // The engine would take a file cut short and quietly find fewer words in it.
  if (!verbalyn::tools::CheckDictionaryToOpen(options.speller.dictionaryPath, error)) {
    verbalyn::tools::StandardError() << "verbalyn: " << error << "\n";
    return verbalyn::tools::kExitTrouble;
  }
  switch (mode) {
  case Mode::List:
    return verbalyn::tools::RunList(options);
  case Mode::Suggest:
    return verbalyn::tools::RunSuggest(options);
  case Mode::Pipe:
    return verbalyn::tools::RunPipe(options, verbalyn::tools::StandardInput(),
                                    verbalyn::tools::StandardOutput());
  }
  // Reached only with a value outside the enumerators, as each case returns.
  return verbalyn::tools::kExitTrouble;
}

} // namespace

int main(int argc, char** argv) {
  // The two pointers are a range that leaves out argv[0], so for verbalyn list a.txt two strings
  // go in, list and a.txt.
  std::vector<std::string> args = verbalyn::tools::ArrangeCommandLine({argv + 1, argv + argc});
  if (args.empty()) {
    verbalyn::tools::StandardError() << kUsage;
    return verbalyn::tools::kExitTrouble;
  }
  // Options end at "--": what follows may be a word or a file that looks like one.
  const auto optionsEnd = std::find(args.begin(), args.end(), std::string("--"));
  // Arguments before -- are searched whatever the command, so list --help prints the usage and
  // never reaches RunList, while a -h after -- is left to the command. The erases further down
  // would invalidate optionsEnd, so it must not be used after this loop.
  for (auto arg = args.begin(); arg != optionsEnd; ++arg) {
    if (*arg == "--help" || *arg == "-h") {
      verbalyn::tools::StandardOutput() << kUsage;
      return verbalyn::tools::kExitFine;
    }
  }
  // A copy, since args[0] is erased or replaced below while command is still compared and printed.
  const std::string command = args[0];
  if (command == "--version") {
    verbalyn::tools::StandardOutput() << "verbalyn " << verbalyn::tools::VerbalynVersion() << "\n";
    return verbalyn::tools::kExitFine;
  }
  if (command == "-v" || command == "-vv") {
    verbalyn::tools::StandardOutput() << verbalyn::tools::IspellBanner() << "\n";
    return verbalyn::tools::kExitFine;
  }
  if (command == "check") {
    args.erase(args.begin());
    return verbalyn::tools::RunCheckCommand(args);
  }
  if (command == "device") {
    // The phone is its own program, beside this one or installed in libexec/verbalyn; it gets the
    // rest of the command line.
    args[0] = verbalyn::tools::DeviceProgramPath(verbalyn::tools::ProgramDirectory());
    // execv takes an array of char pointers with a null at its end. They point into the strings of
    // args, which must stay unchanged until the call; for device --port 8080 the array is the
    // program's path, --port, 8080, null.
    std::vector<char*> deviceArgv;
    for (std::string& arg : args)
      deviceArgv.push_back(arg.data());
    deviceArgv.push_back(nullptr);
    // On success this process becomes the phone program and execv does not return, so the lines
    // below run only on failure.
    execv(args[0].c_str(), deviceArgv.data());
    verbalyn::tools::StandardError() << "verbalyn: cannot start " << args[0] << ": " << std::strerror(errno)
                                     << "\n";
    return verbalyn::tools::kExitTrouble;
  }
  if (command == "dict") {
    args.erase(args.begin());
    return verbalyn::tools::RunDictCommand(args);
  }
  // -D and --list-dictionaries, as hunspell's -D: the languages and dictionaries there are.
  if (command == "languages" || command == "-D" || command == "--list-dictionaries") {
    args.erase(args.begin());
    // Arguments after the word languages are left for RunLanguages to judge; -D --select NAME is
    // refused here.
    if (command != "languages" && !args.empty()) {
      verbalyn::tools::StandardError() << "verbalyn: " << command << " takes no arguments\n";
      return verbalyn::tools::kExitTrouble;
    }
    // Kept alive through RunLanguages, which may change the current language in it, unlike the
    // short-lived settings in Check.
    verbalyn::SpellSettings settings;
    return verbalyn::tools::RunLanguages(
        settings, verbalyn::tools::DictionaryDirectory(verbalyn::tools::ProgramDirectory()), args,
        verbalyn::tools::StandardOutput(), verbalyn::tools::StandardError());
  }
  if (command == "list" || command == "suggest" || command == "pipe") {
    args.erase(args.begin());
    return Check(command == "list" ? Mode::List : command == "suggest" ? Mode::Suggest : Mode::Pipe, args);
  }
  // ispell's own calling convention: -a for the pipe, -l for a list, anywhere among the flags.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "-a" || args[i] == "-l") {
      // The first of the two flags decides, and only that one is erased: in -d french -a it is
      // found at i = 2 and leaves -d french for Check, and with -l -a the mode is List while -a
      // stays among the options.
      const Mode mode = args[i] == "-a" ? Mode::Pipe : Mode::List;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return Check(mode, args);
    }
  }
  // A lone - or an empty argument counts as an unknown command; -x, with two characters, is taken
  // for an option without a command.
  if (command.size() > 1 && command[0] == '-')
    verbalyn::tools::StandardError() << "verbalyn: no command given\n" << kUsage;
  else
    verbalyn::tools::StandardError() << "verbalyn: unknown command '" << command << "'\n" << kUsage;
  return verbalyn::tools::kExitTrouble;
}
