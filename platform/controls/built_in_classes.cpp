// Every device starts with the built-in window classes registered: the controls, and the windows
// of its modal elements (dialogs, popup menus, message boxes, soft-key bars).
#include "platform/controls/controls.h"
#include "platform/device_state.h"

namespace verbalyn::device {

void RegisterDialogClass(Device& device);
void RegisterPopupMenuClass(Device& device);
void RegisterMessageBoxClass(Device& device);
void RegisterMenuBarClass(Device& device);

void RegisterBuiltInClasses(Device& device) {
  RegisterEditClasses(device);
  RegisterListBoxClass(device);
  RegisterButtonClass(device);
  RegisterStaticClass(device);
  RegisterUpDownClass(device);
  RegisterDialogClass(device);
  RegisterPopupMenuClass(device);
  RegisterMessageBoxClass(device);
  RegisterMenuBarClass(device);
}

} // namespace verbalyn::device
