/*
 * Registers the argument types by name so queued signals can copy them.
 */
#include "device/UCharBuffer.h"

#include "device/CmdCode.h"

void registerLinkMetaTypes()
{
    qRegisterMetaType<UCharBuffer>("UCharBuffer");
    qRegisterMetaType<CmdCode>("CmdCode");
}
