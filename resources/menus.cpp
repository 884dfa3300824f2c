// The program's menus and its soft-key menu bars (RCDATA in the shell's menu-bar form: the menu's
// number, the number of buttons, then seven words per button: image, command, state, style,
// label string, 0, and the popup's position in the menu).
#include "platform/dialog_api.h"
#include "platform/menu_api.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace verbalyn {

namespace {

// Separators carry command 0 and no text. Download Dictionaries has the same number as
// IDM_START_DOWNLOAD, so its meaning depends on which window receives it.
const MenuItemTemplate kHotKeyMenu[] = {
    {MF_STRING, IDM_SPELLING_OPTIONS, u"Spelling Options", {}},
    {MF_STRING, IDM_DOWNLOAD_DICTIONARIES, u"Download Dictionaries", {}},
    {MF_SEPARATOR, 0, nullptr, {}},
    {MF_STRING, IDM_ABOUT, u"About", {}},
    {MF_STRING, IDCANCEL, u"Close", {}},
    {MF_STRING, IDM_EXIT, u"Exit", {}},
};
// Cancel has a command of its own here, while the other popups use IDCANCEL; a handler for
// IDCANCEL alone would miss it.
const MenuItemTemplate kOptionsMenu[] = {{MF_STRING, IDM_LANGUAGE, u"Language", {}},
                                         {MF_SEPARATOR, 0, nullptr, {}},
                                         {MF_STRING, IDM_SPELLING_OPTIONS_CANCEL, u"Cancel", {}}};
const MenuItemTemplate kLanguageMenu[] = {{MF_STRING, IDM_EDIT_DICTIONARY, u"Edit Dictionary", {}},
                                          {MF_SEPARATOR, 0, nullptr, {}},
                                          {MF_STRING, IDCANCEL, u"Cancel", {}}};
// Cancel sends IDCANCEL and the bar's Done key sends IDOK, so the dialog can tell the two apart.
const MenuItemTemplate kUserDictionaryMenu[] = {{MF_STRING, IDM_ADD_WORD, u"Add Word", {}},
                                                {MF_STRING, IDM_DELETE_WORD, u"Delete Word", {}},
                                                {MF_SEPARATOR, 0, nullptr, {}},
                                                {MF_STRING, IDCANCEL, u"Cancel", {}}};

// Each menu holds one popup: the one its soft key opens.
const MenuItemTemplate kHotKeyOptionsPopup[] = {{MF_POPUP, 0, u"Menu", kHotKeyMenu}};
// A popup entry sends no command, hence the 0. It must stay first in its menu, because the last
// word of the bar's Menu button is position 0.
const MenuItemTemplate kSpellingOptionsPopup[] = {{MF_POPUP, 0, u"Menu", kOptionsMenu}};
const MenuItemTemplate kLanguageDictionariesPopup[] = {{MF_POPUP, 0, u"Menu", kLanguageMenu}};
const MenuItemTemplate kUserDictionaryPopup[] = {{MF_POPUP, 0, u"Menu", kUserDictionaryMenu}};

// The first word of a bar names a row here, so the two must agree. Add Word and Download have rows
// without entries, as their bars name a menu but open no popup.
const MenuTemplate kMenus[] = {
    {IDM_HOT_KEY_OPTIONS_MENU, kHotKeyOptionsPopup},
    {IDM_ADD_WORD_MENU, {}},
    {IDM_SPELLING_OPTIONS_MENU, kSpellingOptionsPopup},
    {IDM_USER_DICTIONARY_MENU, kUserDictionaryPopup},
    {IDM_LANGUAGE_DICTIONARIES_MENU, kLanguageDictionariesPopup},
    {IDM_DOWNLOAD_DICTIONARIES_MENU, {}},
};

// Without this state a soft key is drawn gray and can't be pressed.
constexpr WORD kEnabled = TBSTATE_ENABLED;
constexpr WORD kPlain = TBSTYLE_AUTOSIZE;
// Goes with a popup position in the button's last word; kPlain buttons have NOMENU there.
constexpr WORD kOpensPopup = TBSTYLE_AUTOSIZE | TBSTYLE_DROPDOWN;

// clang-format off
const WORD kSpellingOptionsBar[] = {
    IDM_SPELLING_OPTIONS_MENU, 2,
    I_IMAGENONE, IDM_DONE, kEnabled, kPlain, IDS_DONE, 0, NOMENU,
    I_IMAGENONE, IDM_OPTIONS_MENU_KEY, kEnabled, kOpensPopup, IDS_MENU, 0, 0};
// Two header words and 2 x 7 button words make 16. The button count in the second word must be
// changed by hand along with the buttons.
const WORD kLanguageDictionariesBar[] = {
    IDM_LANGUAGE_DICTIONARIES_MENU, 2,
    I_IMAGENONE, IDOK, kEnabled, kPlain, IDS_DONE, 0, NOMENU,
    I_IMAGENONE, IDM_DICTIONARY_MENU_KEY, kEnabled, kOpensPopup, IDS_MENU, 0, 0};
// The label is IDS_EDITOR_MENU, not the IDS_MENU of the other bars, so changing the word "Menu"
// takes two strings.
const WORD kUserDictionaryBar[] = {
    IDM_USER_DICTIONARY_MENU, 2,
    I_IMAGENONE, IDOK, kEnabled, kPlain, IDS_DONE, 0, NOMENU,
    I_IMAGENONE, IDM_DICTIONARY_MENU_KEY, kEnabled, kOpensPopup, IDS_EDITOR_MENU, 0, 0};
const WORD kAddWordBar[] = {
    IDM_ADD_WORD_MENU, 2,
    I_IMAGENONE, IDOK, kEnabled, kPlain, IDS_DONE, 0, NOMENU,
    I_IMAGENONE, IDCANCEL, kEnabled, kPlain, IDS_CANCEL, 0, NOMENU};
// Done sends IDM_DONE rather than IDOK, so the dialog has to handle that command itself.
const WORD kHotKeyOptionsBar[] = {
    IDM_HOT_KEY_OPTIONS_MENU, 2,
    I_IMAGENONE, IDM_DONE, kEnabled, kPlain, IDS_DONE, 0, NOMENU,
    I_IMAGENONE, IDM_OPTIONS_MENU_KEY, kEnabled, kOpensPopup, IDS_MENU, 0, 0};
// The About box has no menu: the first word is 0 and kMenus has no row for it.
const WORD kAboutBar[] = {
    0, 1,
    I_IMAGENONE, IDM_DONE, kEnabled, kPlain, IDS_DONE, 0, NOMENU};
// Both keys act directly, with commands of their own instead of IDOK and IDCANCEL.
const WORD kDownloadDictionariesBar[] = {
    IDM_DOWNLOAD_DICTIONARIES_MENU, 2,
    I_IMAGENONE, IDM_START_DOWNLOAD, kEnabled, kPlain, IDS_DOWNLOAD, 0, NOMENU,
    I_IMAGENONE, IDM_CANCEL_DOWNLOAD, kEnabled, kPlain, IDS_DOWNLOAD_CANCEL, 0, NOMENU};
// clang-format on

const RcDataResource kMenuBars[] = {
    {IDR_SPELLING_OPTIONS_MENU_BAR, kSpellingOptionsBar},
    {IDR_LANGUAGE_DICTIONARIES_MENU_BAR, kLanguageDictionariesBar},
    {IDR_USER_DICTIONARY_MENU_BAR, kUserDictionaryBar},
    {IDR_ADD_WORD_MENU_BAR, kAddWordBar},
    {IDR_HOT_KEY_OPTIONS_MENU_BAR, kHotKeyOptionsBar},
    {IDR_ABOUT_MENU_BAR, kAboutBar},
    {IDR_DOWNLOAD_DICTIONARIES_MENU_BAR, kDownloadDictionariesBar},
};

} // namespace

// Six menus stand against seven bars, since the About bar has no menu.
std::span<const MenuTemplate> ProgramMenus() { return kMenus; }
std::span<const RcDataResource> ProgramMenuBars() { return kMenuBars; }

} // namespace verbalyn
