#pragma once

#include <QEventLoop>
#include <QObject>

// Pauses the caller for a given time while the program stays alive: the constructor runs a
// local event loop, so input, painting, device replies and other timers are handled meanwhile.
// Anything may change during the pause; callers re-read the state they need afterwards.
// Inside a long operation the pause ends early when the operation is stopped (LongOperation).
class QEventWaiter : public QObject
{
    Q_OBJECT

public:
    // Waits ms milliseconds before returning; a negative time does not wait at all, and 0
    // returns after one pass of the loop.
    explicit QEventWaiter(int ms, QObject* parent = nullptr);

private:
    QEventLoop m_loop;
};
