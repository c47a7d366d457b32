/*
 * Builds the translated permission notice and shows it at most once per process, guarded by a
 * flag.
 */
#include "device/HidPermissionNotice.h"

#include "device/DeviceUi.h"

#include <QCoreApplication>

namespace {

bool g_shown = false;   // GUI thread only

} // namespace

QString hidPermissionNoticeText()
{
    return QCoreApplication::translate(
        "DSPDevice",
        "The DSP is connected, but this user is not allowed to open it.\n"
        "Install the udev rule 70-tuvo.rules (see the README), then unplug the USB cable and plug it in again.");
}

bool showHidPermissionNotice()
{
    if (g_shown)
        return false;
    // Set before the message goes out, so a call arriving while it shows returns false.
    g_shown = true;
    deviceUi().showMsg(hidPermissionNoticeText(), QString(), true);
    return true;
}
