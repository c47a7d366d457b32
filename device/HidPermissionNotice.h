#pragma once

#include <QString>

// Tells the user, once per run, that the processor is plugged in but this user may not open
// it, and how to fix that (the udev rule shipped with the tool). Call on the GUI thread when
// HidDevice reports HidOpenError::PermissionDenied. Returns true when the notice was shown
// by this call, false when it had been shown before.
bool showHidPermissionNotice();

// The text of that notice, translated in the DSPDevice context.
QString hidPermissionNoticeText();
