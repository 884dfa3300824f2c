// The program's string table. IDS_MESSAGE_CAPTION (30) is left out on purpose: boxes have no caption.
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace verbalyn {

namespace {

// Pairs resource numbers with the UTF-16 texts of the menus, buttons and messages, and hands the
// array out as one read-only span. The correction loop and the message boxes name a text by its
// number, so a wording can change here without touching them. Placeholders are part of the
// contract with the code that formats a string: ShowMessageWithText passes one wide string and
// counts two units for its "%s", so a string shown through it carries that one placeholder and no
// other. Equal texts such as "Cancel" stand under several numbers, so each can be reworded alone.
const StringTableEntry kStrings[] = {
    {IDS_APP_TITLE, u"Verbalyn"},
    {IDS_KEY_VOLUME_UP, u"Volume Up"},
    {IDS_KEY_VOLUME_DOWN, u"Volume Down"},
    {IDS_CANCEL, u"Cancel"},
    {IDS_KEY_ENTER, u"Enter"},
    {IDS_KEY_1, u"1"},
    {IDS_KEY_2, u"2"},
    {IDS_KEY_3, u"3"},
    {IDS_KEY_4, u"4"},
    {IDS_KEY_5, u"5"},
    {IDS_KEY_6, u"6"},
    {IDS_KEY_7, u"7"},
    {IDS_KEY_8, u"8"},
    {IDS_KEY_9, u"9"},
    {IDS_KEY_0, u"0"},
    {IDS_DONE, u"Done"},
    {IDS_HOOK_NOT_ALLOWED, u"Device security settings do not allow to initialize keyboard hook."},
    {IDS_SPELL, u"Spell"},
    {IDS_OPTIONS, u"Options"},
    {IDS_SELECT_ALL, u"Select All"},
    {IDS_COPY, u"Copy"},
    {IDS_PASTE, u"Paste"},
    {IDS_SELECT_AND_DOWNLOAD, u"Select the desired dictionary and press Download"},
    {IDS_DOWNLOAD_FROM_WEB_SITE, u"Dictionaries can also be downloaded from %s"},
    {IDS_DOWNLOAD_CANCEL, u"Cancel"},
    {IDS_DOWNLOAD, u"Download"},
    {IDS_DOWNLOAD_PROGRESS, u"File: %s\nDownloaded so far %d KB"},
    {IDS_NO_DICTIONARIES_FOUND, u"No dictionaries found"},
    {IDS_CANNOT_INITIALIZE_DICTIONARY,
     u"Could not initialize the standard dictionary \"%s\". Dictionary doesn't exist or not enough memory."},
    {IDS_NOT_ENOUGH_MEMORY,
     u"Not enough memory to initialize spell checker. Please close one or more applications and try again."},
    {IDS_NO_SUGGESTIONS, u"<No Suggestions>"},
    {IDS_ADD_TO_DICTIONARY, u"Add to Dictionary"},
    {IDS_CANCEL_CHECK, u"Cancel"},
    {IDS_IGNORE, u"Ignore"},
    {IDS_IGNORE_ALL, u"Ignore All"},
    {IDS_REPLACE_ANYWAY, u"The word was not found in the dictionary. Replace anyway?"},
    {IDS_EMPTY_MAIN_DICTIONARY, u"Please a valid name for the main dictionary file."},
    {IDS_NOT_A_DICTIONARY, u"The specified file \"%s\" is not a valid dictionary."},
    {IDS_CONFIRM_DELETE_WORD, u"Delete word \"%s\"; are you sure?"},
    {IDS_CANNOT_SAVE_USER_DICTIONARY, u"Unable to save user dictionary file %s."},
    {IDS_REACHED_DOCUMENT_END,
     u"Spell Checker reached document end. Do you want to check the beginning of the document?"},
    {IDS_COMPLETED_CHECKING_SELECTION,
     u"Spell Checker completed checking selection. Do you want to check the rest of the document?"},
    {IDS_COMPLETED_CHECKING, u"Spell Checker completed checking the document."},
    {IDS_INITIALIZING_CONNECTION, u"Initializing connection..."},
    {IDS_CONNECTING_TO_INTERNET, u"Connecting to Internet..."},
    {IDS_RECEIVING_DATA, u"Receiving data..."},
    {IDS_READY_TO_DOWNLOAD, u"Ready to download."},
    {IDS_NOTHING_TO_DOWNLOAD, u"Nothing to download."},
    {IDS_UNABLE_TO_CONNECT, u"Unable to connect."},
    {IDS_CANCELING_DOWNLOAD, u"Canceling download..."},
    {IDS_DOWNLOAD_COMPLETE, u"Download complete"},
    {IDS_DOWNLOAD_CANCELED, u"Download canceled"},
    {IDS_INSTALL_MANUALLY, u"Please install %s file manually"},
    {IDS_DOWNLOADING_FILE, u"Downloading file..."},
    {IDS_CUT, u"Cut"},
    {IDS_CLOSE, u"Close"},
    {IDS_SELECT_MODE, u"Select Mode"},
    {IDS_EDITOR_MENU, u"Menu"},
    {IDS_MENU, u"Menu"},
};

} // namespace

// The span points straight into kStrings, which has static storage duration, so it stays valid
// while the program runs and the caller frees nothing. Its length follows the initializer, so a
// new entry needs no count changed here. A text loaded through LoadText or ShowMessage has to fit
// a 260-unit buffer with its terminator, which leaves 259 units for the words; a longer one would
// be cut.
std::span<const StringTableEntry> ProgramStrings() { return kStrings; }

} // namespace verbalyn
