#pragma once

#include "device/DeviceUi.h"

// The notices the pages show: the same message box through which the device link speaks, so
// a page's progress and results appear where the user already looks.
inline DeviceUi& notices()
{
    return deviceUi();
}
