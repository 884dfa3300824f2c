// The device's programming interface as the phone program uses it: include this one header.
#pragma once

#include "platform/gdi_api.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/types.h"
#include "platform/window_api.h"
