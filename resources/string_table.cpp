// The program's string table. Entry 30 (the message box caption) is left empty on purpose.
#include "resources/program_resources.h"

namespace verbalyn {

namespace {

const StringTableEntry kStrings[] = {
    {1, u"Verbalyn"},
    {3, u"Volume Up"},
    {4, u"Volume Down"},
    {7, u"Cancel"},
    {8, u"Enter"},
    {9, u"1"},
    {10, u"2"},
    {11, u"3"},
    {12, u"4"},
    {13, u"5"},
    {14, u"6"},
    {15, u"7"},
    {16, u"8"},
    {17, u"9"},
    {18, u"0"},
    {19, u"Done"},
    {20, u"Device security settings do not allow to initialize keyboard hook."},
    {105, u"Spell"},
    {106, u"Options"},
    {108, u"Select All"},
    {109, u"Copy"},
    {110, u"Paste"},
    {113, u"Select the desired dictionary and press Download"},
    {114, u"Dictionaries can also be downloaded from %s"},
    {115, u"Cancel"},
    {116, u"Download"},
    {117, u"File: %s\nDownloaded so far %d KB"},
    {118, u"No dictionaries found"},
    {135,
     u"Could not initialize the standard dictionary \"%s\". Dictionary doesn't exist or not enough memory."},
    {136,
     u"Not enough memory to initialize spell checker. Please close one or more applications and try again."},
    {140, u"<No Suggestions>"},
    {141, u"Add to Dictionary"},
    {142, u"Cancel"},
    {143, u"Ignore"},
    {144, u"Ignore All"},
    {145, u"The word was not found in the dictionary. Replace anyway?"},
    {150, u"Please a valid name for the main dictionary file."},
    {151, u"The specified file \"%s\" is not a valid dictionary."},
    {154, u"Delete word \"%s\"; are you sure?"},
    {155, u"Unable to save user dictionary file %s."},
    {156, u"Spell Checker reached document end. Do you want to check the beginning of the document?"},
    {157, u"Spell Checker completed checking selection. Do you want to check the rest of the document?"},
    {158, u"Spell Checker completed checking the document."},
    {165, u"Initializing connection..."},
    {166, u"Connecting to Internet..."},
    {167, u"Receiving data..."},
    {168, u"Ready to download."},
    {169, u"Nothing to download."},
    {170, u"Unable to connect."},
    {171, u"Canceling download..."},
    {172, u"Download complete"},
    {173, u"Download canceled"},
    {174, u"Please install %s file manually"},
    {175, u"Downloading file..."},
    {181, u"Cut"},
    {182, u"Close"},
    {184, u"Select Mode"},
    {185, u"Menu"},
    {32792, u"Menu"},
};

} // namespace

std::span<const StringTableEntry> ProgramStrings() { return kStrings; }

} // namespace verbalyn
