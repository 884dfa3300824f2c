// The program's dialog templates: controls, ids, classes, styles, and positions in dialog units
// of each template's 9-point Tahoma.
#include "platform/dialog_api.h"
#include "platform/styles.h"
#include "resources/program_resources.h"

namespace verbalyn {

namespace {

constexpr DWORD kCheckBox = BS_AUTOCHECKBOX;
constexpr DWORD kSortedNotifyingList = 0x103; // LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT
constexpr DWORD kSpinner =
    0x277; // wrap, integer buddy, right-aligned, auto-buddy, arrow keys, horizontal, expandable
constexpr DWORD kHorizontalEdit = ES_AUTOHSCROLL;

// 176: the spelling options.
const DialogItemTemplate kOptions[] = {
    {u"STATIC", u"Current Language:", IDC_STATIC, SS_LEFT, 0, 7, 4, 117, 9},
    {u"LISTBOX", nullptr, 1004, kSortedNotifyingList, 0, 7, 14, 124, 12},
    {u"msctls_updown32", nullptr, 1005, kSpinner, 0, 111, 6, 10, 6},
    {u"BUTTON", u"Ignore words in UPPERCASE", 1006, kCheckBox, 0, 5, 29, 124, 10},
    {u"BUTTON", u"Ignore Roman numbers (IV, xi)", 1007, kCheckBox, 0, 5, 41, 124, 10},
    {u"BUTTON", u"Ignore words with numbers", 1008, kCheckBox, 0, 5, 53, 124, 10},
    {u"BUTTON", u"Ignore Internet addresses", 1009, kCheckBox, 0, 5, 65, 124, 10},
    {u"BUTTON", u"Always check entire document", 1010, kCheckBox, 0, 5, 77, 124, 10},
    {u"BUTTON", u"Best suggestions first", 1011, kCheckBox, 0, 5, 89, 124, 10},
};

// 175: the language's dictionaries.
const DialogItemTemplate kLanguageDictionaries[] = {
    {u"STATIC", u"Main dictionary:", 1017, SS_LEFT, 0, 5, 21, 113, 9},
    {u"EDIT", nullptr, 1021, kHorizontalEdit, 0, 5, 31, 113, 14},
    {u"STATIC", u"<Language>", 1020, SS_LEFT, 0, 5, 4, 113, 14},
    {u"STATIC", u"User dictionary:", 1022, SS_LEFT, 0, 5, 49, 113, 9},
    {u"EDIT", nullptr, 1023, kHorizontalEdit, 0, 5, 59, 113, 14},
};

// 173: the user dictionary editor.
const DialogItemTemplate kUserDictionary[] = {
    {u"LISTBOX", nullptr, 1019, kSortedNotifyingList, 0, 0, 0, 117, 78},
};

// 174: adding a word.
const DialogItemTemplate kAddWord[] = {
    {u"STATIC", u"Add word to user dictionary:", 1017, SS_LEFT, 0, 5, 4, 116, 8},
    {u"EDIT", nullptr, 1018, kHorizontalEdit, 0, 5, 16, 116, 14},
};

// 1024: the hot key options.
const DialogItemTemplate kHotKeyOptions[] = {
    {u"STATIC",
     u"To access Verbalyn press and hold the assigned hot key while editing text in any application.",
     IDC_STATIC, SS_LEFT, 0, 5, 3, 119, 26},
    {u"STATIC", u"Assign Hot Key:", IDC_STATIC, SS_LEFT, 0, 5, 29, 119, 10},
    {u"LISTBOX", nullptr, 1000, 0x101, 0, 5, 40, 119, 12},
    {u"msctls_updown32", nullptr, 1001, kSpinner, 0, 114, 19, 10, 6},
    {u"BUTTON", u"Start after soft reset", 1002, kCheckBox, 0, 5, 54, 119, 10},
    {u"BUTTON", u"Show this window on start", 1003, kCheckBox, 0, 5, 65, 118, 10},
    {u"BUTTON", u"Show Spell Checker menu", 32835, kCheckBox, 0, 5, 76, 115, 10},
};

// 112: the About box. The rights line and the link's text are settings of the About box; the
// template holds only their places.
const DialogItemTemplate kAbout[] = {
    {u"STATIC", u"Verbalyn 1.0 (1.124.0601)", IDC_STATIC, SS_LEFT, 0, 4, 2, 101, 10},
    {u"STATIC", u"", IDC_STATIC, SS_LEFT, 0, 32, 13, 73, 26},
    {u"STATIC", u"", IDC_STATIC, SS_ICON, 0, 5, 13, 20, 20},
    {u"BUTTON", u"", 1006, BS_OWNERDRAW, 0, 31, 41, 75, 11},
};

// 1025: the dictionary download.
const DialogItemTemplate kDownload[] = {
    {u"STATIC", u"Available dictionaries:", IDC_STATIC, SS_LEFT, 0, 5, 4, 117, 9},
    {u"LISTBOX", nullptr, 1004, kSortedNotifyingList, 0, 5, 14, 124, 12},
    {u"msctls_updown32", nullptr, 1005, kSpinner, 0, 111, 6, 10, 6},
    {u"STATIC", u"Installed dictionaries do not appear in this list", IDC_STATIC, SS_LEFT, 0, 5, 27, 125, 17},
    {u"STATIC", u"", 1025, SS_LEFT, 0, 5, 46, 125, 9},
    {u"STATIC", u"", 1026, SS_LEFT, 0, 5, 56, 125, 19},
};

const DLGTEMPLATE kDialogs[] = {
    {176, 0, 0, u"Verbalyn Options", u"Tahoma", 9, 0, 0, 142, 102, kOptions},
    {175, 0, 0, u"Verbalyn", u"Tahoma", 9, 0, 0, 119, 75, kLanguageDictionaries},
    {173, 0, 0, u"User Dictionary", u"Tahoma", 9, 0, 0, 119, 81, kUserDictionary},
    {174, 0, 0, u"Verbalyn", u"Tahoma", 9, 0, 0, 126, 38, kAddWord},
    {1024, 0, 0, u"Verbalyn Options", u"Tahoma", 9, 0, 0, 128, 90, kHotKeyOptions},
    {112, 0, 0, u"About", u"Tahoma", 9, 0, 0, 110, 74, kAbout},
    {1025, 0, 0, u"Download Dictionaries", u"Tahoma", 9, 0, 0, 133, 79, kDownload},
};

} // namespace

std::span<const DLGTEMPLATE> ProgramDialogs() { return kDialogs; }

} // namespace verbalyn
