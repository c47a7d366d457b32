#include "device/QEventWaiter.h"

#include "device/LongOperation.h"

#include <QTimer>

QEventWaiter::QEventWaiter(int ms, QObject* parent)
    : QObject(parent)
{
    if (ms < 0)
        return;
    // A pause inside an operation that was stopped ends at once, and one under way ends when
    // the operation is stopped: the code after it sees the stop and returns.
    LongOperation* op = LongOperation::current();
    if (op && LongOperation::isStopping())
        return;
    if (op)
        connect(op, &LongOperation::stopped, &m_loop, &QEventLoop::quit);
    // The loop sleeps until the timer (or an application quit) ends it.
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    timer.start(ms);
    m_loop.exec();
}
