#pragma once

#include "device/CmdCode.h"
#include "device/UCharBuffer.h"

#include <QList>
#include <QObject>

#include <functional>

class QEventLoop;
class QTimer;

// One outstanding request of the request engine: what to send, what came back so far and the
// timer that re-sends the current report when the processor stays silent.
class ReqInfo : public QObject
{
    Q_OBJECT

public:
    explicit ReqInfo(int timeoutMs);

    // Payload bytes each chunk report carries: 8 words for the firmware image, else 10.
    int wordsPerReport() const;
    bool waited() const { return loop != nullptr; }

    QList<CmdCode> codes;        // acceptable reply codes; the first is sent in every report
    UCharBuffer requestData;     // payload of a single-report request that is not a write
    UCharBuffer data;            // a write's data, or the buffer the reply is collected in
    QEventLoop* loop = nullptr;  // the caller's local loop while it waits; not owned
    QTimer* timer = nullptr;     // child, single-shot; timeout() -> reload()
    int timeoutMs = 0;
    int totalWords = 1;
    int doneWords = 0;
    CmdCode lastCode = CmdReadConfig;
    bool isWrite = false;
    bool chunked = false;

    // Set once the request has left the engine (complete, failed, cancelled or aborted); a
    // waiting caller still holds the object until its loop has unwound.
    bool finished = false;
    bool succeeded = false;
    // For a request that nobody waits for in a loop but whose outcome matters: called once
    // with the outcome after the request has left the engine.
    std::function<void(bool ok)> onFinished;

signals:
    void reload();
};
