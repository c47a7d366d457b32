/*
 * Sets up a request's single-shot timer, which relays its expiry as reload(), and picks the chunk
 * size.
 */
#include "device/ReqInfo.h"

#include "device/WireRecords.h"

#include <QTimer>

ReqInfo::ReqInfo(int timeoutMs) : timer(new QTimer(this)), timeoutMs(timeoutMs)
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &ReqInfo::reload);
}

int ReqInfo::wordsPerReport() const
{
    // The empty test comes first because first() needs a non-empty list.
    return !codes.isEmpty() && codes.first() == CmdUpgradeData ? wire::UpgradeChunkWords : wire::ChunkWords;
}
