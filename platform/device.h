// The device's programming interface as the phone program uses it: include this one header.
#pragma once

#include "platform/dialog_api.h"
#include "platform/file_api.h"
#include "platform/gdi_api.h"
#include "platform/keys.h"
#include "platform/menu_api.h"
#include "platform/messages.h"
#include "platform/network_api.h"
#include "platform/registry_api.h"
#include "platform/resource_api.h"
#include "platform/shell_api.h"
#include "platform/styles.h"
#include "platform/types.h"
#include "platform/window_api.h"
