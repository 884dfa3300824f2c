// Every device starts with the built-in control classes registered.
#include "platform/controls/controls.h"
#include "platform/device_state.h"

namespace verbalyn::device {

void RegisterBuiltInClasses(Device &device) {
  RegisterEditClasses(device);
  RegisterListBoxClass(device);
  RegisterButtonClass(device);
  RegisterStaticClass(device);
  RegisterUpDownClass(device);
}

} // namespace verbalyn::device
