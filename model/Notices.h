#pragma once

#include "device/DeviceUi.h"
#include "device/LongOperation.h"

// The notices the pages show: the same message box through which the device link speaks, so
// a page's progress and results appear where the user already looks.
inline DeviceUi& notices()
{
    return deviceUi();
}

// An action that keeps the user waiting behind the notice: it can be cancelled, and ends when
// the processor stops answering (see LongOperation).
using NoticeOperation = LongOperation;

// Whether a device-wide action may start now; says why not when another runs.
inline bool noticeAllowsStart()
{
    if (!LongOperation::isBusy())
        return true;
    notices().showMsg(LongOperation::busyText(), QString(), true);
    return false;
}
