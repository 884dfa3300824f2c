// Installing a downloaded main dictionary as a language: what the device's shell does with a
// dictionary file the download dialog opens. The file is checked, copied into the dictionaries
// folder and added to the settings' language catalogue, so that the options dialog lists it and
// a spell check can use it.
#pragma once

#include <string>
#include <string_view>

namespace verbalyn {

class SpellSettings;

// The display name the download dialog gives the file at `path` (from its catalogue record)
// before handing it to the shell.
void NameDownloadedDictionary(std::u16string_view path, std::u16string_view displayName);

// Where installed dictionaries go: "Verbalyn" in the device's application data folder, a folder
// of the user's that the phone program and the `verbalyn` commands share. Made when missing;
// empty when the device has no such folder.
std::u16string DictionariesFolder();

// Checks the main dictionary file at `path` (SC_IsValidDictionary, then the engine's loader),
// copies it into DictionariesFolder() under its own file name and adds its language to
// `settings`: the name given to NameDownloadedDictionary for the path (else the file's name
// without its extension), the copy as its main dictionary and a user dictionary of the same name
// with ".udr" beside it. A language of that name gets the new copy as its main dictionary. False,
// with the catalogue unchanged, when a check fails, the name cannot be a language's (empty, longer
// than 29 units, holding '\' or a control character), its registry key belongs to another
// language, the copy would replace another language's dictionary, or copying or writing the
// registry fails.
[[nodiscard]] bool InstallDictionary(SpellSettings& settings, std::u16string_view path);

// Makes InstallDictionary over `settings` the device's opener of the files handed to the shell.
void InstallDictionaryOpener(SpellSettings& settings);

} // namespace verbalyn
