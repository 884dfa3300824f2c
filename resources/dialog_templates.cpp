// The program's dialog templates: controls, ids, classes, styles, and positions in dialog units
// of each template's 9-point Tahoma.
#include "platform/dialog_api.h"
#include "platform/styles.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace verbalyn {

namespace {

// The control flips its own check mark when tapped, so the dialog needs no code to toggle it; it
// only sets the first state and reads the last one.
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX;
// The bits are 0x1 + 0x2 + 0x100. Because of LBS_SORT, a string added with LB_ADDSTRING lands at
// its sorted place, so an index need not match the order of adding. The hot key list uses 0x101
// instead, the same without the sort, and keeps its items in the order they were added.
constexpr DWORD kSortedNotifyingList = 0x103; // LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT
// The bits are 0x1 + 0x2 + 0x4 + 0x10 + 0x20 + 0x40 + 0x200, in the order named. Auto-buddy takes
// the window just before the spinner in z-order, so each spinner entry must stay directly after
// its list box; a control put between them would become the buddy instead. With a list box as
// buddy, the integer flag moves the current selection rather than setting a text. Right alignment
// attaches the spinner to the list's right edge, so its own position in the template, such as 111,
// 6 beside a list at 7, 14, is not where it ends up.
constexpr DWORD kSpinner =
    0x277; // wrap, integer buddy, right-aligned, auto-buddy, arrow keys, horizontal, expandable
// Text longer than the field scrolls sideways; without this style typing stops at the right edge,
// which a dictionary path would soon reach in 113 units.
constexpr DWORD kHorizontalEdit = ES_AUTOHSCROLL;

// The spelling options.
const DialogItemTemplate kOptions[] = {
    {u"STATIC", u"Current Language:", IDC_STATIC, SS_LEFT, 0, 7, 4, 117, 9},
    {u"LISTBOX", nullptr, IDC_LANGUAGE_LIST, kSortedNotifyingList, 0, 7, 14, 124, 12},
    {u"msctls_updown32", nullptr, IDC_LANGUAGE_SPINNER, kSpinner, 0, 111, 6, 10, 6},
    {u"BUTTON", u"Ignore words in UPPERCASE", IDC_IGNORE_UPPERCASE, kCheckBox, 0, 5, 29, 124, 10},
    {u"BUTTON", u"Ignore Roman numbers (IV, xi)", IDC_IGNORE_ROMAN_NUMBERS, kCheckBox, 0, 5, 41, 124, 10},
    {u"BUTTON", u"Ignore words with numbers", IDC_IGNORE_WORDS_WITH_NUMBERS, kCheckBox, 0, 5, 53, 124, 10},
    {u"BUTTON", u"Ignore Internet addresses", IDC_IGNORE_INTERNET_ADDRESSES, kCheckBox, 0, 5, 65, 124, 10},
    {u"BUTTON", u"Always check entire document", IDC_CHECK_ENTIRE_DOCUMENT, kCheckBox, 0, 5, 77, 124, 10},
    {u"BUTTON", u"Best suggestions first", IDC_BEST_SUGGESTIONS_FIRST, kCheckBox, 0, 5, 89, 124, 10},
};

// The language's dictionaries.
const DialogItemTemplate kLanguageDictionaries[] = {
    {u"STATIC", u"Main dictionary:", IDC_MAIN_DICTIONARY_LABEL, SS_LEFT, 0, 5, 21, 113, 9},
    {u"EDIT", nullptr, IDC_MAIN_DICTIONARY_PATH, kHorizontalEdit, 0, 5, 31, 113, 14},
    {u"STATIC", u"<Language>", IDC_LANGUAGE_NAME, SS_LEFT, 0, 5, 4, 113, 14},
    {u"STATIC", u"User dictionary:", IDC_USER_DICTIONARY_LABEL, SS_LEFT, 0, 5, 49, 113, 9},
    {u"EDIT", nullptr, IDC_USER_DICTIONARY_PATH, kHorizontalEdit, 0, 5, 59, 113, 14},
};

// The user dictionary editor.
const DialogItemTemplate kUserDictionary[] = {
    {u"LISTBOX", nullptr, IDC_WORD_LIST, kSortedNotifyingList, 0, 0, 0, 117, 78},
};

// Adding a word.
const DialogItemTemplate kAddWord[] = {
    {u"STATIC", u"Add word to user dictionary:", IDC_ADD_WORD_LABEL, SS_LEFT, 0, 5, 4, 116, 8},
    {u"EDIT", nullptr, IDC_WORD_EDIT, kHorizontalEdit, 0, 5, 16, 116, 14},
};

// The hot key options.
const DialogItemTemplate kHotKeyOptions[] = {
    {u"STATIC",
     u"To access Verbalyn press and hold the assigned hot key while editing text in any application.",
     IDC_STATIC, SS_LEFT, 0, 5, 3, 119, 26},
    {u"STATIC", u"Assign Hot Key:", IDC_STATIC, SS_LEFT, 0, 5, 29, 119, 10},
    {u"LISTBOX", nullptr, IDC_HOT_KEY_LIST, 0x101, 0, 5, 40, 119, 12},
    {u"msctls_updown32", nullptr, IDC_HOT_KEY_SPINNER, kSpinner, 0, 114, 19, 10, 6},
    {u"BUTTON", u"Start after soft reset", IDC_START_AFTER_RESET, kCheckBox, 0, 5, 54, 119, 10},
    {u"BUTTON", u"Show this window on start", IDC_SHOW_ON_START, kCheckBox, 0, 5, 65, 118, 10},
    {u"BUTTON", u"Show Spell Checker menu", IDC_SHOW_MENU, kCheckBox, 0, 5, 76, 115, 10},
};

// The About box. The rights line and the link's text are settings of the About box; the
// template holds only their places.
const DialogItemTemplate kAbout[] = {
    {u"STATIC", u"Verbalyn 1.0 (1.124.0601)", IDC_STATIC, SS_LEFT, 0, 4, 2, 101, 10},
    {u"STATIC", u"", IDC_STATIC, SS_LEFT, 0, 32, 13, 73, 26},
    {u"STATIC", u"", IDC_STATIC, SS_ICON, 0, 5, 13, 20, 20},
    {u"BUTTON", u"", IDC_WEB_LINK, BS_OWNERDRAW, 0, 31, 41, 75, 11},
};

// The dictionary download.
const DialogItemTemplate kDownload[] = {
    {u"STATIC", u"Available dictionaries:", IDC_STATIC, SS_LEFT, 0, 5, 4, 117, 9},
    {u"LISTBOX", nullptr, IDC_DICTIONARY_LIST, kSortedNotifyingList, 0, 5, 14, 124, 12},
    {u"msctls_updown32", nullptr, IDC_DICTIONARY_SPINNER, kSpinner, 0, 111, 6, 10, 6},
    {u"STATIC", u"Installed dictionaries do not appear in this list", IDC_STATIC, SS_LEFT, 0, 5, 27, 125, 17},
    {u"STATIC", u"", IDC_DOWNLOAD_STATUS, SS_LEFT, 0, 5, 46, 125, 9},
    {u"STATIC", u"", IDC_DOWNLOAD_PROGRESS, SS_LEFT, 0, 5, 56, 125, 19},
};

// Each row ties a dialog's number to its title, font, place, size and controls. The last two
// numbers are width and height, and the controls must fit inside them: in the spelling options the
// lowest check box starts at 89 and is 10 high, so it ends at 99 of 102. A row names its whole
// control array and gives no count, so a new control needs a change here only if the dialog has to
// grow.
const DLGTEMPLATE kDialogs[] = {
    {IDD_SPELLING_OPTIONS, 0, 0, u"Verbalyn Options", u"Tahoma", 9, 0, 0, 142, 102, kOptions},
    {IDD_LANGUAGE_DICTIONARIES, 0, 0, u"Verbalyn", u"Tahoma", 9, 0, 0, 119, 75, kLanguageDictionaries},
    {IDD_USER_DICTIONARY, 0, 0, u"User Dictionary", u"Tahoma", 9, 0, 0, 119, 81, kUserDictionary},
    {IDD_ADD_WORD, 0, 0, u"Verbalyn", u"Tahoma", 9, 0, 0, 126, 38, kAddWord},
    {IDD_HOT_KEY_OPTIONS, 0, 0, u"Verbalyn Options", u"Tahoma", 9, 0, 0, 128, 90, kHotKeyOptions},
    {IDD_ABOUT, 0, 0, u"About", u"Tahoma", 9, 0, 0, 110, 74, kAbout},
    {IDD_DOWNLOAD_DICTIONARIES, 0, 0, u"Download Dictionaries", u"Tahoma", 9, 0, 0, 133, 79, kDownload},
};

} // namespace

// The span holds just the address and length of a table that lives as long as the program.
// ProgramResources can therefore keep it, and can ask for it while the static objects of other
// files are still being set up.
std::span<const DLGTEMPLATE> ProgramDialogs() { return kDialogs; }

} // namespace verbalyn
