// The checking commands' defaults from the spelling settings, and `verbalyn languages`.
#include "tools/verbalyn/settings_defaults.h"

#include <filesystem>

#include "platform/device_state.h"
#include "platform/kernel_objects.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/language_names.h"

namespace verbalyn::tools {

namespace {

std::string HostPath(const WCHAR* path) {
  std::string host;
  return device::ToHostPath(path, host) ? host : std::string();
}

std::u16string Utf16(const std::string& text) {
  return *support::Utf8ToUtf16(text, support::Malformed::Replace);
}

std::string Utf8(const WCHAR* text) {
  return text != nullptr ? *support::Utf16ToUtf8(text, support::Malformed::KeepSurrogates) : std::string();
}

std::string Lowered(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// The name of a file directly in the program's folder `folder` (which ends in '/'); empty for a
// path elsewhere.
std::string NameInFolder(const std::string& host, const std::string& folder) {
  if (folder.empty() || host.size() <= folder.size() || host.compare(0, folder.size(), folder) != 0 ||
      host.find('/', folder.size()) != std::string::npos)
    return {};
  return host.substr(folder.size());
}

std::string UserDictionaryOnHost(const WCHAR* path) {
  const std::string host = HostPath(path);
  const std::string name = NameInFolder(host, HostPath(ModuleDirectory));
  return name.empty() ? host : DataDirectory() + "/" + Lowered(name);
}

// A main dictionary the settings place in the program's folder, as the phone keeps them: the build
// tree has it there, an installed program in its dictionary folder (share/verbalyn), where the same
// name stands for it.
std::string MainDictionaryOnHost(const WCHAR* path) {
  const std::string host = HostPath(path);
  const std::string folder = HostPath(ModuleDirectory);
  const std::string name = NameInFolder(host, folder);
  std::error_code missing;
  if (name.empty() || std::filesystem::exists(host, missing))
    return host;
  return ProgramDictionaryDirectory(folder) + "/" + name;
}

} // namespace

std::string DataDirectory() { return device::Device::Get().dataDirectory(); }

CheckDefaults DefaultsFromSettings(SpellSettings& settings) {
  CheckDefaults defaults;
  defaults.dictionaryPath = MainDictionaryOnHost(settings.MainDictionaryPath());
  defaults.userDictionaryPath = UserDictionaryOnHost(settings.UserDictionaryPath());
  defaults.ignoreCaps = settings.ignoreCaps != 0;
  defaults.ignoreNumbers = settings.ignoreNumbers != 0;
  defaults.ignoreAddresses = settings.ignoreAddresses != 0;
  defaults.ignoreRoman = settings.ignoreRoman != 0;
  defaults.dataDirectory = DataDirectory();
  for (int i = 0; i < settings.languageCount; ++i) {
    const LanguageEntry& entry = *settings.languages[static_cast<std::size_t>(i)];
    defaults.catalogue.push_back({Utf8(entry.displayName), MainDictionaryOnHost(entry.mainDictionaryPath),
                                  UserDictionaryOnHost(entry.userDictionaryPath)});
  }
  return defaults;
}

std::vector<CatalogueLanguage> CatalogueLanguages(SpellSettings& settings) {
  std::vector<CatalogueLanguage> languages;
  if (settings.languageCount == 0) {
    // No catalogue yet: checks use the default dictionaries under the current language's name.
    const CheckDefaults current = DefaultsFromSettings(settings);
    languages.push_back(
        {Utf8(settings.currentLanguage), current.dictionaryPath, current.userDictionaryPath, true});
    return languages;
  }
  for (int i = 0; i < settings.languageCount; ++i) {
    const LanguageEntry& entry = *settings.languages[static_cast<std::size_t>(i)];
    languages.push_back({Utf8(entry.displayName), MainDictionaryOnHost(entry.mainDictionaryPath),
                         UserDictionaryOnHost(entry.userDictionaryPath), i == settings.currentIndex});
  }
  return languages;
}

int RunLanguages(SpellSettings& settings, const std::string& dictionaryDirectory,
                 const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Languages the settings left out, lest they seem to have vanished.
  for (const DroppedLanguage& dropped : settings.droppedLanguages)
    err << "verbalyn: warning: the language '" << Utf8(dropped.keyName.c_str())
        << "' is left out: " << DescribeEntryFault(dropped.fault) << "\n";
  if (args.size() == 2 && args[0] == "--select") {
    const std::u16string name = Utf16(args[1]);
    const std::u16string previous(settings.currentLanguage);
    bool written = true;
    if (!settings.SelectLanguage(name.c_str(), &written)) {
      err << "verbalyn: no language '" << args[1] << "' (verbalyn languages lists them)\n";
      return kExitTrouble;
    }
    if (!written) {
      // Back to the old choice, so that the settings written at exit do not make the new one
      // current after all, behind a reported failure.
      static_cast<void>(settings.SelectLanguage(previous.c_str()));
      err << "verbalyn: cannot save the choice of '" << args[1] << "' in the settings; the current language "
          << "is unchanged\n";
      return kExitTrouble;
    }
    return kExitFine;
  }
  if (!args.empty()) {
    err << "verbalyn: usage: verbalyn languages [--select NAME]\n";
    return kExitTrouble;
  }
  for (const CatalogueLanguage& language : CatalogueLanguages(settings)) {
    out << (language.current ? "* " : "  ") << language.name << "\t" << language.mainDictionaryPath << "\t"
        << language.userDictionaryPath << "\n";
  }
  const std::vector<DictionaryFile> files = DictionaryFilesIn(dictionaryDirectory);
  if (files.empty())
    return kExitFine;
  out << "\nDictionaries in " << dictionaryDirectory << " (verbalyn -d NAME):\n";
  for (const DictionaryFile& file : files) {
    // The names of a language lead to the file that stands for it; another file of its tag
    // answers to its own name only.
    const bool standsForTag = !file.tag.empty() && DictionaryForTag(files, file.tag) == &file;
    std::string names = file.stem;
    if (standsForTag) {
      if (file.tag != file.stem) // fr_FR.vld is named by its tag already
        names += " " + file.tag;
      for (const std::string& name : NamesOfTag(file.tag))
        if (name != file.stem)
          names += " " + name;
    }
    // A file of no language uses the current language's user dictionary.
    const std::string user =
        file.tag.empty() ? std::string("-") : UserDictionaryFor(file.tag, DataDirectory());
    out << "  " << (file.tag.empty() ? std::string("-") : file.tag) << "\t" << file.path << "\t" << user
        << "\t" << names << "\n";
  }
  return kExitFine;
}

} // namespace verbalyn::tools
