// The program's menus and its soft-key menu bars (RCDATA in the shell's menu-bar form: the menu's
// number, the number of buttons, then seven words per button: image, command, state, style,
// label string, 0, and the popup's position in the menu).
#include "platform/dialog_api.h"
#include "platform/menu_api.h"
#include "resources/program_resources.h"

namespace verbalyn {

namespace {

const MenuItemTemplate kHotKeyMenu[] = {
    {MF_STRING, 32784, u"Spelling Options", {}},
    {MF_STRING, 32838, u"Download Dictionaries", {}},
    {MF_SEPARATOR, 0, nullptr, {}},
    {MF_STRING, 32832, u"About", {}},
    {MF_STRING, 2, u"Close", {}},
    {MF_STRING, 32774, u"Exit", {}},
};
const MenuItemTemplate kOptionsMenu[] = {
    {MF_STRING, 32800, u"Language", {}}, {MF_SEPARATOR, 0, nullptr, {}}, {MF_STRING, 32786, u"Cancel", {}}};
const MenuItemTemplate kLanguageMenu[] = {{MF_STRING, 32808, u"Edit Dictionary", {}},
                                          {MF_SEPARATOR, 0, nullptr, {}},
                                          {MF_STRING, 2, u"Cancel", {}}};
const MenuItemTemplate kUserDictionaryMenu[] = {{MF_STRING, 32809, u"Add Word", {}},
                                                {MF_STRING, 32810, u"Delete Word", {}},
                                                {MF_SEPARATOR, 0, nullptr, {}},
                                                {MF_STRING, 2, u"Cancel", {}}};

// Each menu holds one popup: the one its soft key opens.
const MenuItemTemplate kMenu102[] = {{MF_POPUP, 0, u"Menu", kHotKeyMenu}};
const MenuItemTemplate kMenu166[] = {{MF_POPUP, 0, u"Menu", kOptionsMenu}};
const MenuItemTemplate kMenu172[] = {{MF_POPUP, 0, u"Menu", kLanguageMenu}};
const MenuItemTemplate kMenu167[] = {{MF_POPUP, 0, u"Menu", kUserDictionaryMenu}};

const MenuTemplate kMenus[] = {
    {102, kMenu102}, {165, {}}, {166, kMenu166}, {167, kMenu167}, {172, kMenu172}, {173, {}},
};

constexpr WORD kEnabled = TBSTATE_ENABLED;
constexpr WORD kPlain = TBSTYLE_AUTOSIZE;
constexpr WORD kOpensPopup = TBSTYLE_AUTOSIZE | TBSTYLE_DROPDOWN;

const WORD kBar166[] = {166,    2,           I_IMAGENONE, 32780,    kEnabled,    kPlain, 19, 0,
                        NOMENU, I_IMAGENONE, 32785,       kEnabled, kOpensPopup, 32792,  0,  0};
const WORD kBar172[] = {172,    2,           I_IMAGENONE, 1,        kEnabled,    kPlain, 19, 0,
                        NOMENU, I_IMAGENONE, 168,         kEnabled, kOpensPopup, 32792,  0,  0};
const WORD kBar167[] = {167,    2,           I_IMAGENONE, 1,        kEnabled,    kPlain, 19, 0,
                        NOMENU, I_IMAGENONE, 168,         kEnabled, kOpensPopup, 185,    0,  0};
const WORD kBar165[] = {165,    2,           I_IMAGENONE, 1,        kEnabled, kPlain, 19, 0,
                        NOMENU, I_IMAGENONE, 2,           kEnabled, kPlain,   7,      0,  NOMENU};
const WORD kBar130[] = {102,    2,           I_IMAGENONE, 32780,    kEnabled,    kPlain, 19, 0,
                        NOMENU, I_IMAGENONE, 32785,       kEnabled, kOpensPopup, 32792,  0,  0};
const WORD kBar125[] = {0, 1, I_IMAGENONE, 32780, kEnabled, kPlain, 19, 0, NOMENU};
const WORD kBar173[] = {173,    2,           I_IMAGENONE, 32838,    kEnabled, kPlain, 116, 0,
                        NOMENU, I_IMAGENONE, 32842,       kEnabled, kPlain,   115,    0,   NOMENU};

const RcDataResource kMenuBars[] = {
    {166, kBar166}, {172, kBar172}, {167, kBar167}, {165, kBar165},
    {130, kBar130}, {125, kBar125}, {173, kBar173},
};

} // namespace

std::span<const MenuTemplate> ProgramMenus() { return kMenus; }
std::span<const RcDataResource> ProgramMenuBars() { return kMenuBars; }

} // namespace verbalyn
