// The numbers of the program's resources, each named once: IDS_ strings of the string table,
// IDD_ dialog templates, IDC_ controls of the dialogs, IDM_ menus (..._MENU) and menu commands,
// IDR_ soft-key menu bars (..._MENU_BAR), IDI_ the icon. Strings, dialogs, menus and menu bars
// are separate ranges, so one number can name one of each; control ids are per dialog.
#pragma once

#include "platform/types.h"

namespace verbalyn {

// The string table.
inline constexpr UINT IDS_APP_TITLE = 1; // "Verbalyn": the notify window's title
inline constexpr UINT IDS_KEY_VOLUME_UP = 3;
inline constexpr UINT IDS_KEY_VOLUME_DOWN = 4;
inline constexpr UINT IDS_CANCEL = 7; // a soft key's label
inline constexpr UINT IDS_KEY_ENTER = 8;
inline constexpr UINT IDS_KEY_1 = 9;
inline constexpr UINT IDS_KEY_2 = 10;
inline constexpr UINT IDS_KEY_3 = 11;
inline constexpr UINT IDS_KEY_4 = 12;
inline constexpr UINT IDS_KEY_5 = 13;
inline constexpr UINT IDS_KEY_6 = 14;
inline constexpr UINT IDS_KEY_7 = 15;
inline constexpr UINT IDS_KEY_8 = 16;
inline constexpr UINT IDS_KEY_9 = 17;
inline constexpr UINT IDS_KEY_0 = 18;
inline constexpr UINT IDS_DONE = 19; // a soft key's label
inline constexpr UINT IDS_HOOK_NOT_ALLOWED = 20;
inline constexpr UINT IDS_MESSAGE_CAPTION = 30; // left out of the table: message boxes have no caption
inline constexpr UINT IDS_SPELL = 105;
inline constexpr UINT IDS_OPTIONS = 106;
inline constexpr UINT IDS_SELECT_ALL = 108;
inline constexpr UINT IDS_COPY = 109;
inline constexpr UINT IDS_PASTE = 110;
inline constexpr UINT IDS_SELECT_AND_DOWNLOAD = 113;
inline constexpr UINT IDS_DOWNLOAD_FROM_WEB_SITE = 114; // its "%s" is the web site's address
inline constexpr UINT IDS_DOWNLOAD_CANCEL = 115;        // the download dialog's soft key
inline constexpr UINT IDS_DOWNLOAD = 116;               // the download dialog's soft key
inline constexpr UINT IDS_DOWNLOAD_PROGRESS = 117;      // "File: %s\nDownloaded so far %d KB"
inline constexpr UINT IDS_NO_DICTIONARIES_FOUND = 118;
inline constexpr UINT IDS_CANNOT_INITIALIZE_DICTIONARY = 135; // its "%s" is the main dictionary's path
inline constexpr UINT IDS_NOT_ENOUGH_MEMORY = 136;
inline constexpr UINT IDS_NO_SUGGESTIONS = 140;
inline constexpr UINT IDS_ADD_TO_DICTIONARY = 141;
inline constexpr UINT IDS_CANCEL_CHECK = 142; // "Cancel" in the correction menu
inline constexpr UINT IDS_IGNORE = 143;
inline constexpr UINT IDS_IGNORE_ALL = 144;
inline constexpr UINT IDS_REPLACE_ANYWAY = 145;
inline constexpr UINT IDS_EMPTY_MAIN_DICTIONARY = 150;
inline constexpr UINT IDS_NOT_A_DICTIONARY = 151;
inline constexpr UINT IDS_CONFIRM_DELETE_WORD = 154;
inline constexpr UINT IDS_CANNOT_SAVE_USER_DICTIONARY = 155;
inline constexpr UINT IDS_REACHED_DOCUMENT_END = 156;
inline constexpr UINT IDS_COMPLETED_CHECKING_SELECTION = 157;
inline constexpr UINT IDS_COMPLETED_CHECKING = 158;
inline constexpr UINT IDS_INITIALIZING_CONNECTION = 165;
inline constexpr UINT IDS_CONNECTING_TO_INTERNET = 166;
inline constexpr UINT IDS_RECEIVING_DATA = 167;
inline constexpr UINT IDS_READY_TO_DOWNLOAD = 168;
inline constexpr UINT IDS_NOTHING_TO_DOWNLOAD = 169;
inline constexpr UINT IDS_UNABLE_TO_CONNECT = 170;
inline constexpr UINT IDS_CANCELING_DOWNLOAD = 171;
inline constexpr UINT IDS_DOWNLOAD_COMPLETE = 172;
inline constexpr UINT IDS_DOWNLOAD_CANCELED = 173;
inline constexpr UINT IDS_INSTALL_MANUALLY = 174;
inline constexpr UINT IDS_DOWNLOADING_FILE = 175;
inline constexpr UINT IDS_CUT = 181;
inline constexpr UINT IDS_CLOSE = 182;
inline constexpr UINT IDS_SELECT_MODE = 184;
inline constexpr UINT IDS_EDITOR_MENU = 185; // "Menu", the user dictionary editor's soft key
inline constexpr UINT IDS_MENU = 32792; // "Menu", the other dialogs' soft key and the correction menu's item

// Dialog templates.
inline constexpr WORD IDD_ABOUT = 112;
inline constexpr WORD IDD_USER_DICTIONARY = 173;
inline constexpr WORD IDD_ADD_WORD = 174;
inline constexpr WORD IDD_LANGUAGE_DICTIONARIES = 175;
inline constexpr WORD IDD_SPELLING_OPTIONS = 176;
inline constexpr WORD IDD_HOT_KEY_OPTIONS = 1024;
inline constexpr WORD IDD_DOWNLOAD_DICTIONARIES = 1025;

// Controls of IDD_SPELLING_OPTIONS.
inline constexpr WORD IDC_LANGUAGE_LIST = 1004;
inline constexpr WORD IDC_LANGUAGE_SPINNER = 1005;
inline constexpr WORD IDC_IGNORE_UPPERCASE = 1006;
inline constexpr WORD IDC_IGNORE_ROMAN_NUMBERS = 1007;
inline constexpr WORD IDC_IGNORE_WORDS_WITH_NUMBERS = 1008;
inline constexpr WORD IDC_IGNORE_INTERNET_ADDRESSES = 1009;
inline constexpr WORD IDC_CHECK_ENTIRE_DOCUMENT = 1010;
inline constexpr WORD IDC_BEST_SUGGESTIONS_FIRST = 1011;

// Controls of IDD_LANGUAGE_DICTIONARIES.
inline constexpr WORD IDC_MAIN_DICTIONARY_LABEL = 1017;
inline constexpr WORD IDC_LANGUAGE_NAME = 1020;
inline constexpr WORD IDC_MAIN_DICTIONARY_PATH = 1021;
inline constexpr WORD IDC_USER_DICTIONARY_LABEL = 1022;
inline constexpr WORD IDC_USER_DICTIONARY_PATH = 1023;

// Controls of IDD_USER_DICTIONARY and IDD_ADD_WORD.
inline constexpr WORD IDC_WORD_LIST = 1019;
inline constexpr WORD IDC_ADD_WORD_LABEL = 1017;
inline constexpr WORD IDC_WORD_EDIT = 1018;

// Controls of IDD_HOT_KEY_OPTIONS.
inline constexpr WORD IDC_HOT_KEY_LIST = 1000;
inline constexpr WORD IDC_HOT_KEY_SPINNER = 1001;
inline constexpr WORD IDC_START_AFTER_RESET = 1002;
inline constexpr WORD IDC_SHOW_ON_START = 1003;
inline constexpr WORD IDC_SHOW_MENU = 32835;

// Controls of IDD_ABOUT.
inline constexpr WORD IDC_WEB_LINK = 1006;

// Controls of IDD_DOWNLOAD_DICTIONARIES.
inline constexpr WORD IDC_DICTIONARY_LIST = 1004;
inline constexpr WORD IDC_DICTIONARY_SPINNER = 1005;
inline constexpr WORD IDC_DOWNLOAD_STATUS = 1025;
inline constexpr WORD IDC_DOWNLOAD_PROGRESS = 1026; // the hint, then the progress of a download

// Menus; each holds the one popup that its dialog's "Menu" soft key opens.
inline constexpr WORD IDM_HOT_KEY_OPTIONS_MENU = 102;
inline constexpr WORD IDM_ADD_WORD_MENU = 165; // empty
inline constexpr WORD IDM_SPELLING_OPTIONS_MENU = 166;
inline constexpr WORD IDM_USER_DICTIONARY_MENU = 167;
inline constexpr WORD IDM_LANGUAGE_DICTIONARIES_MENU = 172;
inline constexpr WORD IDM_DOWNLOAD_DICTIONARIES_MENU = 173; // empty

// Soft-key menu bars.
inline constexpr WORD IDR_NOTIFY_MENU_BAR = 102; // asked for by the notify window; the module has none
inline constexpr WORD IDR_ABOUT_MENU_BAR = 125;
inline constexpr WORD IDR_HOT_KEY_OPTIONS_MENU_BAR = 130;
inline constexpr WORD IDR_ADD_WORD_MENU_BAR = 165;
inline constexpr WORD IDR_SPELLING_OPTIONS_MENU_BAR = 166;
inline constexpr WORD IDR_USER_DICTIONARY_MENU_BAR = 167;
inline constexpr WORD IDR_LANGUAGE_DICTIONARIES_MENU_BAR = 172;
inline constexpr WORD IDR_DOWNLOAD_DICTIONARIES_MENU_BAR = 173;

// The icon.
inline constexpr WORD IDI_PROGRAM = 101;

// Soft keys of the dialogs. IDOK and IDCANCEL serve as well; the "Menu" keys' own commands are
// handled by no one.
inline constexpr WORD IDM_DONE = 32780;
inline constexpr WORD IDM_CANCEL = 32801; // taken by the language and add word dialogs; no bar has it
inline constexpr WORD IDM_OPTIONS_MENU_KEY = 32785;  // on the two options dialogs' bars
inline constexpr WORD IDM_DICTIONARY_MENU_KEY = 168; // on the language and user dictionary bars

// The long-press menu ("Close" is IDCANCEL) and the notify window's commands.
inline constexpr WORD IDM_SPELL = 32776;
// The number of IDM_DONE; also what a second copy of the program sends.
inline constexpr WORD IDM_OPTIONS = 32780;
inline constexpr WORD IDM_SELECT_ALL = 32778;
inline constexpr WORD IDM_SELECT_MODE = 32836;
inline constexpr WORD IDM_CUT = 32833;
inline constexpr WORD IDM_COPY = 32781;
inline constexpr WORD IDM_PASTE = 32782;
inline constexpr WORD IDM_END_PROGRAM = 32799;

// IDM_HOT_KEY_OPTIONS_MENU ("Close" is IDCANCEL).
inline constexpr WORD IDM_SPELLING_OPTIONS = 32784;
inline constexpr WORD IDM_DOWNLOAD_DICTIONARIES = 32838;
inline constexpr WORD IDM_ABOUT = 32832;
inline constexpr WORD IDM_EXIT = 32774;

// IDM_SPELLING_OPTIONS_MENU.
inline constexpr WORD IDM_LANGUAGE = 32800;
inline constexpr WORD IDM_SPELLING_OPTIONS_CANCEL = 32786;

// IDM_LANGUAGE_DICTIONARIES_MENU ("Cancel" is IDCANCEL).
inline constexpr WORD IDM_EDIT_DICTIONARY = 32808;

// IDM_USER_DICTIONARY_MENU ("Cancel" is IDCANCEL).
inline constexpr WORD IDM_ADD_WORD = 32809;
inline constexpr WORD IDM_DELETE_WORD = 32810;

// The download dialog's soft keys.
inline constexpr WORD IDM_START_DOWNLOAD = 32838; // the number of IDM_DOWNLOAD_DICTIONARIES
inline constexpr WORD IDM_CANCEL_DOWNLOAD = 32842;

// The correction menus.
inline constexpr WORD IDM_IGNORE = 32794;        // also the grayed title lines and a dismissed menu
inline constexpr WORD IDM_MORE_COMMANDS = 32795; // "Menu": the second menu with the commands
inline constexpr WORD IDM_IGNORE_ALL = 32796;
inline constexpr WORD IDM_ADD_TO_DICTIONARY = 32797;
inline constexpr WORD IDM_CANCEL_CHECK = 32798;
inline constexpr WORD IDM_FIRST_SUGGESTION = 32811; // + index, 0 to 5

} // namespace verbalyn
