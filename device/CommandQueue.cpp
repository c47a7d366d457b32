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

PendingCommandPtr CommandQueue::enqueue(CmdCode code, const void* data, int size)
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
    m_unfinished.insert(command->serial, command);
    m_queue.append(command);
    return command;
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
