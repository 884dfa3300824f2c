// The built-in controls: their class names, and the few device-side settings that tests and the
// emulator use on them.
#pragma once

#include "platform/types.h"

namespace verbalyn::device {

// The edit control answers to every one of these names; GetClassNameW reports the name the
// window was made with.
inline constexpr const char16_t* kEditClassNames[] = {
    u"Edit",     u"CapEdit",     u"SBEdit",        u"WCE_Edit",      u"LabelEdit",
    u"ATL:Edit", u"ATL:CapEdit", u"ATL:LabelEdit", u"NoteEditClass", u"EditPopupMenuClass"};
inline constexpr const char16_t* kRichEditClassNames[] = {u"RichEdit50W", u"ATL:RichEdit50W", u"HHRichEdit",
                                                          u"RichEdit20W", u"ATL:RichEdit20W"};
inline constexpr const char16_t* kInkClassName = u"RichInk";
inline constexpr const char16_t* kInkHostClassName = u"InkX";
inline constexpr const char16_t* kListBoxClassName = u"ListBox";
inline constexpr const char16_t* kButtonClassName = u"Button";
inline constexpr const char16_t* kStaticClassName = u"Static";
inline constexpr const char16_t* kUpDownClassName = u"msctls_updown32";

// An ink control may place its positions shifted against its text: position p of its messages
// then stands for character p + `shift` of its text. Nothing changes for other windows.
void SetInkPositionShift(HWND ink, int shift);

class Device;
void RegisterEditClasses(Device& device);
void RegisterListBoxClass(Device& device);
void RegisterButtonClass(Device& device);
void RegisterStaticClass(Device& device);
void RegisterUpDownClass(Device& device);

// The up-down control tells its buddy list box that Left and Right are to turn the spinner.
void AttachSpinnerToListBox(HWND listBox, HWND spinner);
// Moves a list box's selection by `delta` items, wrapping at the ends when asked; notifies the
// parent as a user's change does.
void StepListBoxSelection(HWND listBox, int delta, bool wrap);

} // namespace verbalyn::device
