#pragma once

#include "device/CmdCode.h"
#include "device/CommandTarget.h"
#include "device/UCharBuffer.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class DataTransfer;
class QEventLoop;

// One queued parameter command: sent by the queue one at a time, answered by the processor.
struct PendingCommand {
    UCharBuffer payload;   // copy of the caller's bytes
    CmdCode code = CmdReadConfig;
    int serial = 0;
    bool ok = false;       // false until sent and answered
    QEventLoop* waiter = nullptr;  // the local loop of a caller waiting for this command; not owned
    bool waited = false;           // queued by a caller that waits for it: never merged
    bool firstOfBurst = false;     // queued while the queue was idle: always sent
    bool superseded = false;       // replaced, before it was sent, by a newer one of its target
    std::optional<CommandTarget> target;   // none: never merged, and nothing moves across it
};
using PendingCommandPtr = std::shared_ptr<PendingCommand>;

// The parameter commands on their way to the processor, sent strictly one at a time: the next
// leaves only once the processor has answered the one before. The engine reports each answer
// asynchronously, so the queue never waits on the call stack, and a caller's wait for its own
// command may nest inside any other wait.
//
// An edit that finds an older edit of the same processor field still waiting takes that one's
// place in the queue, so a drag costs at most one command per field in the queue and the
// processor follows the hand instead of replaying every step. Never merged, and never crossed
// by a merge: commands outside the merge table (scenes, reset, upgrade, measurements),
// commands a caller waits for, and the first command queued while the queue was idle.
class CommandQueue : public QObject
{
public:
    // canSend says whether a processor is there to take a command.
    CommandQueue(DataTransfer* transfer, std::function<bool()> canSend, QObject* parent = nullptr);
    ~CommandQueue() override;

    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Queues a command with a copy of its payload: in the place of a waiting command of the same
    // target when it may take it (see above), else at the end. Null for a negative size or
    // missing bytes. waited: the caller will wait for this command.
    PendingCommandPtr enqueue(CmdCode code, const void* data, int size, bool waited = false);
    // Hands the first queued command to the engine unless one is already on the wire.
    void run();
    // Processes events until the command is finished; its outcome.
    bool wait(const PendingCommandPtr& command);
    // Ends every command not yet on the wire with a failure, waking whoever waits for one.
    // A command on the wire is ended by the engine's abort.
    void failQueued();
    // Commands queued or on the wire, not yet finished.
    int pending() const { return int(m_unfinished.size()); }

    // Commands superseded by newer ones before they were sent, since construction.
    int superseded() const { return m_superseded; }

private:
    void finish(const PendingCommandPtr& command, bool ok);
    // Index of the waiting command the new target may replace, or -1.
    int replaceableIndex(const CommandTarget& target) const;

    DataTransfer* m_transfer = nullptr;
    std::function<bool()> m_canSend;
    QList<PendingCommandPtr> m_queue;              // not yet sent, in order
    QMap<int, PendingCommandPtr> m_unfinished;     // queued or on the wire, by serial
    int m_nextSerial = 0;
    bool m_busy = false;                           // a command is on the wire
    int m_superseded = 0;
};
