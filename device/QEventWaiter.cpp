#include "device/QEventWaiter.h"

#include <QTimer>

QEventWaiter::QEventWaiter(int ms, QObject* parent)
    : QObject(parent)
{
    if (ms < 0)
        return;
    // The loop sleeps until the timer (or an application quit) ends it.
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    timer.start(ms);
    m_loop.exec();
}
