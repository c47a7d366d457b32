#include "device/CommandQueue.h"

#include "device/DataTransfer.h"

#include <QEventLoop>
#include <QPointer>

#include <utility>

namespace {

constexpr int CommandTimeoutMs = 1000;

} // namespace

CommandQueue::CommandQueue(DataTransfer* transfer, std::function<bool()> canSend, QObject* parent)
    : QObject(parent)
    , m_transfer(transfer)
    , m_canSend(std::move(canSend))
{
}

CommandQueue::~CommandQueue()
{
    failQueued();
}

PendingCommandPtr CommandQueue::enqueue(CmdCode code, const void* data, int size, bool waited)
{
    if (size < 0 || (size > 0 && !data))
        return nullptr;
    auto command = std::make_shared<PendingCommand>();
    if (size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        command->payload = UCharBuffer(bytes, bytes + size);
    }
    command->code = code;
    command->serial = m_nextSerial++;
    command->waited = waited;
    if (!waited)
        command->target = commandTarget(code, command->payload);
    m_unfinished.insert(command->serial, command);

    const int replace = command->target ? replaceableIndex(*command->target) : -1;
    if (replace >= 0) {
        // Never sent and nobody waits for it: it simply leaves.
        const PendingCommandPtr old = std::exchange(m_queue[replace], command);
        old->superseded = true;
        m_unfinished.remove(old->serial);
        ++m_superseded;
        return command;
    }
    command->firstOfBurst = !m_busy && m_queue.isEmpty();
    m_queue.append(command);
    return command;
}

int CommandQueue::replaceableIndex(const CommandTarget& target) const
{
    // From the newest back to the older command of the same field; the new command moves to
    // that place, ahead of everything after it, which it may pass only when they write other,
    // unrelated fields and are not sequence points themselves.
    for (int i = int(m_queue.size()) - 1; i >= 0; --i) {
        const PendingCommand& queued = *m_queue.at(i);
        if (!queued.target)
            return -1;
        if (queued.target->sameField(target))
            return queued.firstOfBurst ? -1 : i;
        if (queued.target->mustKeepOrderWith(target))
            return -1;
    }
    return -1;
}

void CommandQueue::run()
{
    // While a command is on the wire its answer moves the queue on.
    while (!m_busy && !m_queue.isEmpty() && m_canSend()) {
        const PendingCommandPtr command = m_queue.takeFirst();
        m_busy = true;
        const QPointer<CommandQueue> self(this);
        const bool sent = m_transfer->sendDataAsync(
            command->code, command->payload.constData(), int(command->payload.size()), CommandTimeoutMs,
            [self, command](bool ok) {
                if (!self)
                    return;
                self->finish(command, ok);
                self->run();
            });
        if (!sent)
            finish(command, false);
    }
}

bool CommandQueue::wait(const PendingCommandPtr& command)
{
    if (m_unfinished.contains(command->serial)) {
        QEventLoop loop;
        command->waiter = &loop;
        loop.exec();
        command->waiter = nullptr;
    }
    return command->ok;
}

void CommandQueue::finish(const PendingCommandPtr& command, bool ok)
{
    command->ok = ok;
    m_unfinished.remove(command->serial);
    m_busy = false;
    if (command->waiter)
        command->waiter->exit(0);
}

void CommandQueue::failQueued()
{
    const QList<PendingCommandPtr> queued = std::exchange(m_queue, {});
    for (const PendingCommandPtr& command : queued) {
        command->ok = false;
        m_unfinished.remove(command->serial);
        if (command->waiter)
            command->waiter->exit(0);
    }
}
